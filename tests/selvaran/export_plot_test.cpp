// selvaran plot: the PNG of one PICK key is, byte for byte, the file
// --save-plots writes when the running program draws the same graph of the
// same session.
#include <gtest/gtest.h>

#include "selvaran/export.h"
#include "tests/selvaran/harness.h"
#include "tests/support/export_run.h"

namespace selvaran_test {
namespace {

TEST(SelvaranExportPlot, PngIsTheSavedPlotOfTheSameGraph) {
  // B: a vented rear chamber behind a front PR, in Parallel.
  selvaran::SystemSlot b = selvaran::DefaultSystem();
  b.RearType = static_cast<uint8_t>(selvaran::RearKind::Vented);
  b.FrontType = static_cast<uint8_t>(selvaran::FrontKind::Pr);
  b.Connection = 1;
  struct Case {
    const char* name;
    std::string keys;  // from the main menu to the graph
    std::vector<std::string> args;
    platform::AdapterKind adapter;
  };
  const Case cases[] = {
      {"SPL of A", "poa\rS", {"--graph=s"}, platform::AdapterKind::VGA},
      {"magnitude of all four",
       "pl\rM",
       {"--graph=M", "--systems=DCBA"},
       platform::AdapterKind::VGA},
      {"rear PR excursion on EGA",
       "poa\rR",
       {"--graph=R", "--adapter=ega"},
       platform::AdapterKind::EGA},
      {"front PR excursion of B at 10 W",
       "pob10\rF",
       {"--graph=F", "--systems=B", "--watts=10"},
       platform::AdapterKind::VGA},
      {"impedance on Hercules",
       "poa\rA",
       {"--graph=A", "--adapter=herc"},
       platform::AdapterKind::Hercules},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    testing_support::WriteSlots(dir.Path() / "selvaran.ses", {selvaran::DefaultSystem(), b},
                                selvaran::DefaultSystem(),
                                [](const selvaran::SystemSlot& s) { return EncodeSlot(s); });
    platform::MachineConfig config;
    config.adapter = c.adapter;
    config.savePlotsDir = (dir.Path() / "saved").string();
    Session run(dir.Path(), config);
    run.Type(c.keys);
    EXPECT_FALSE(run.Go());
    std::vector<fs::path> saved;
    if (fs::exists(dir.Path() / "saved"))
      for (const auto& e : fs::directory_iterator(dir.Path() / "saved")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);

    const fs::path png = dir.Path() / "plot.png";
    std::vector<std::string> args = c.args;
    args.push_back("--session=" + (dir.Path() / "selvaran.ses").string());
    args.push_back("--png=" + png.string());
    const testing_support::SubcommandRun r =
        testing_support::RunBoxSubcommand(selvaran::ExportDefinition(), "plot", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(png), ReadBytes(saved[0]));
  }
}

}  // namespace
}  // namespace selvaran_test
