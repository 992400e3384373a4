// vortamen plot: the PNG of one PICK key is the file --save-plots writes
// when the same graph is drawn in the running program; wrong command lines
// end with status 2 and write nothing.
#include <gtest/gtest.h>

#include "tests/support/export_run.h"
#include "tests/vortamen/export_harness.h"
#include "tests/vortamen/harness.h"

namespace vortamen_test {
namespace {

// The first test passes this as the callback that produces the exported files and the second calls
// it directly, so good and bad command lines enter through the same subcommand.
ExportRun Plot(const std::vector<std::string>& args) {
  return testing_support::RunBoxSubcommand(vortamen::ExportDefinition(), "plot", args);
}

// Each case pairs the keys that draw a graph in the program with the options that must give the
// same picture. The options also vary in form: --graph=s is lower case where the key is S, and
// --systems=DCBA names the four systems in reverse.
TEST(ExportPlot, PngIsTheSavedPlotOfTheSameGraph) {
  testing_support::ExpectPlotsAreTheSavedOnes(
      {
          {"SPL of A", "poa\rS", {"--graph=s"}, platform::AdapterKind::VGA},
          {"magnitude of all four",
           "pa\rM",
           {"--graph=M", "--systems=DCBA"},
           platform::AdapterKind::VGA},
          {"PR excursion on EGA",
           "poa\rR",
           {"--graph=R", "--adapter=ega"},
           platform::AdapterKind::EGA},
          {"impedance on Hercules",
           "poa\rA",
           {"--graph=A", "--adapter=herc"},
           platform::AdapterKind::Hercules},
      },
      vortamen::kSessionFileName,
      [](const testing_support::SavedPlotCase& c, const platform::MachineConfig& config,
         const fs::path& dir) {
        Session run(dir, config);
        run.Type(c.keys);
        EXPECT_FALSE(run.Go());
        // A nonzero plot set is required here, so keys that select no systems fail the case.
        ASSERT_EQ(run.Program().PlotSet() != 0, true);
      },
      Plot);
}

TEST(ExportPlot, WrongCommandLinesWriteNothing) {
  TempDir sessions;
  const fs::path closed = sessions.Path() / "closed.ses";
  // The closed-box session gets a folder of its own, because the folder handed to ExpectRefused
  // must contain nothing but what the command wrote.
  WriteExportSession(closed, {LosslessBox(vortamen::BoxKind::Closed, 20.0)});
  const testing_support::WrongLine cases[] = {
      {{"--graph=S"}, 2, "--png"},
      {{}, 2, "--graph"},
      {{"--graph=Z"}, 2, "--graph"},
      {{"--graph=MS"}, 2, "--graph"},
      {{"--graph=R", "--session=" + closed.string()}, 2, "--graph"},  // a closed box has no R
      {{"--graph=S", "--adapter=mda"}, 2, "--adapter"},
      {{"--graph=S", "--watts=100"}, 2, "--watts"},
      {{"--graph=S", "--systems=X"}, 2, "--systems"},
      {{"--graph=S", "--format=csv"}, 2, "--format"},
  };
  for (const testing_support::WrongLine& c : cases) {
    SCOPED_TRACE(testing_support::Joined(c.args));
    TempDir dir;
    std::vector<std::string> args = c.args;
    // Only the first case is about a missing --png. The others get a valid path, so that its
    // absence cannot be the reason they are refused.
    if (c.mention != "--png") args.push_back("--png=" + (dir.Path() / "p.png").string());
    testing_support::ExpectRefused(Plot(args), "vortamen", "plot", c, dir.Path());
  }
}

}  // namespace
}  // namespace vortamen_test
