// vortamen plot: the PNG of one PICK key is the file --save-plots writes
// when the same graph is drawn in the running program; wrong command lines
// end with status 2 and write nothing.
#include <gtest/gtest.h>

#include "tests/vortamen/export_harness.h"
#include "tests/vortamen/harness.h"

namespace vortamen_test {
namespace {

ExportRun Plot(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"vortamen", "plot"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  ExportRun r;
  r.status = box::RunSubcommand(vortamen::ExportDefinition(), static_cast<int>(argv.size()),
                                argv.data(), out, err)
                 .value_or(-1);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(ExportPlot, PngIsTheSavedPlotOfTheSameGraph) {
  struct Case {
    const char* name;
    std::string keys;  // from the main menu to the graph
    std::vector<std::string> args;
    platform::AdapterKind adapter;
  };
  const Case cases[] = {
      {"SPL of A", "poa\rS", {"--graph=s"}, platform::AdapterKind::VGA},
      {"magnitude of all four",
       "pa\rM",
       {"--graph=M", "--systems=DCBA"},
       platform::AdapterKind::VGA},
      {"PR excursion on EGA", "poa\rR", {"--graph=R", "--adapter=ega"}, platform::AdapterKind::EGA},
      {"impedance on Hercules",
       "poa\rA",
       {"--graph=A", "--adapter=herc"},
       platform::AdapterKind::Hercules},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    platform::MachineConfig config;
    config.adapter = c.adapter;
    config.savePlotsDir = (dir.Path() / "saved").string();
    Session run(dir.Path(), config);
    run.Type(c.keys);
    EXPECT_FALSE(run.Go());
    ASSERT_EQ(run.Program().PlotSet() != 0, true);
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(dir.Path() / "saved")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);

    const fs::path png = dir.Path() / "plot.png";
    std::vector<std::string> args = c.args;
    args.push_back("--session=" + (dir.Path() / "vortamen.ses").string());
    args.push_back("--png=" + png.string());
    const ExportRun r = Plot(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(png), ReadBytes(saved[0]));
  }
}

TEST(ExportPlot, WrongCommandLinesWriteNothing) {
  TempDir sessions;
  const fs::path closed = sessions.Path() / "closed.ses";
  WriteExportSession(closed, {LosslessBox(vortamen::BoxKind::Closed, 20.0)});
  struct Case {
    std::vector<std::string> args;
    std::string mention;
  };
  const Case cases[] = {
      {{"--graph=S"}, "--png"},
      {{}, "--graph"},
      {{"--graph=Z"}, "--graph"},
      {{"--graph=MS"}, "--graph"},
      {{"--graph=R", "--session=" + closed.string()}, "--graph"},  // a closed box has no R
      {{"--graph=S", "--adapter=mda"}, "--adapter"},
      {{"--graph=S", "--watts=100"}, "--watts"},
      {{"--graph=S", "--systems=X"}, "--systems"},
      {{"--graph=S", "--format=csv"}, "--format"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    TempDir dir;
    std::vector<std::string> args = c.args;
    if (c.mention != "--png") args.push_back("--png=" + (dir.Path() / "p.png").string());
    const ExportRun r = Plot(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("vortamen plot: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(dir.Path()));
  }
}

}  // namespace
}  // namespace vortamen_test
