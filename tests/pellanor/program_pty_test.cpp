// The real executable in a pseudo-terminal whose far side is libvterm: the
// start screen appears, a change of order recomputes the values, Quit ends
// the program with status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/pty_program.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramPath;
using testing_support::PtyProgram;
using testing_support::TempDir;

TEST(ProgramPty, OrderChangeRecomputesValuesAndQuitEnds) {
  const fs::path exe = ProgramPath("pellanor");
  TempDir dir;
  PtyProgram program(exe, dir.Path(), {.args = {"--graphics=text"}});
  ASSERT_TRUE(program.Started());
  program.Settle();   // the title box
  program.Send(" ");  // leave the title box
  EXPECT_EQ(program.Row(0).substr(0, 29), "PELLANOR DESIGN  v. 3.1, 1990");
  EXPECT_NE(program.Row(17).find(" L1 =    0.6366 mH "), std::string::npos) << program.Row(17);
  program.Send("o");
  program.Send("2");  // second order: values change, the tweeter is reversed
  EXPECT_NE(program.Row(17).find(" L1 =    1.2732 mH "), std::string::npos) << program.Row(17);
  EXPECT_NE(program.Row(13).find("─C1┬──┐-"), std::string::npos) << program.Row(13);
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
}

TEST(ProgramPty, MonochromeAdapterShowsTheResponseTable) {
  const fs::path exe = ProgramPath("pellanor");
  TempDir dir;
  PtyProgram program(exe, dir.Path(), {.args = {"--adapter=mda"}});
  ASSERT_TRUE(program.Started());
  program.Settle();  // the title box
  program.Send(" ");
  program.Send("r");
  program.Send("i");
  EXPECT_EQ(program.Row(0).find("Input Impedance"), 31u) << program.Row(0);
  EXPECT_EQ(program.Row(3).substr(0, 20), "     20       8.0000") << program.Row(3);
  program.Send(" ");
  program.Send("\x1b");
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
}

// The options name the measured drivers: a file that is not there is said
// at the start, and a good one gives the table its acoustic sum.
TEST(ProgramPty, MeasuredDriversFromTheCommandLine) {
  const fs::path exe = ProgramPath("pellanor");
  TempDir dir;
  {
    std::ofstream flat(dir.Path() / "flat.frd");
    flat << "* flat at 90 dB\n5 90 0\n40000 90 0\n";
  }
  PtyProgram program(
      exe, dir.Path(),
      {.args = {"--adapter=mda", "--woofer=flat.frd", "--tweeter=flat.frd", "--mid=none.frd"}});
  ASSERT_TRUE(program.Started());
  program.Settle();  // the title box
  program.Send(" ");
  EXPECT_NE(program.Row(13).find("cannot read none.frd: No such file or directory. The"),
            std::string::npos)
      << program.Row(13);
  program.Send(" ");  // the notice goes
  program.Send("r");
  program.Send("c");  // the acoustic sum: the flat drivers sum as the network does, 90 dB
  EXPECT_EQ(program.Row(0).find("Acoustic Sum Response"), 28u) << program.Row(0);
  EXPECT_EQ(program.Row(3).substr(0, 20), "     20      90.0000") << program.Row(3);
  program.Send(" ");
  program.Send("\x1b");
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
}

}  // namespace
}  // namespace pellanor_test
