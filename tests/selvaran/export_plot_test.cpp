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
  const std::vector<testing_support::SavedPlotCase> cases = {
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
  testing_support::ExpectPlotsAreTheSavedOnes(
      cases, "selvaran.ses",
      [&b](const testing_support::SavedPlotCase& c, const platform::MachineConfig& config,
           const fs::path& dir) {
        testing_support::WriteSlots(dir / "selvaran.ses", {selvaran::DefaultSystem(), b},
                                    selvaran::DefaultSystem(),
                                    [](const selvaran::SystemSlot& s) { return EncodeSlot(s); });
        Session run(dir, config);
        run.Type(c.keys);
        EXPECT_FALSE(run.Go());
      },
      testing_support::RunnerOf(selvaran::ExportDefinition(), "plot"));
}

}  // namespace
}  // namespace selvaran_test
