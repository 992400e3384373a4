// The real executable in a pseudo-terminal: a box volume is edited key by
// key, the program quits, and the new value is in the session file.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "tests/support/pty_program.h"
#include "tests/vortamen/harness.h"

namespace vortamen_test {
namespace {

using testing_support::ProgramPath;
using testing_support::PtyProgram;

TEST(ProgramPty, EditedBoxVolumeReachesTheSessionFile) {
  const fs::path exe = ProgramPath("vortamen");
  TempDir dir;
  PtyProgram program(exe, dir.Path(), {.args = {"--graphics=text"}});
  ASSERT_TRUE(program.Started());
  program.Settle();        // the title box
  program.Send(" ");       // leave the title box
  program.Send("b");       // the Box window
  program.Send("\x1b[C");  // Right: edit VB ("  20.01", cursor on the 2)
  program.Send("3");       // 30.01
  program.Send("\r");      // the field takes it
  program.Send("\r");      // the window closes
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
  const auto bytes = ReadBytes(dir.Path() / "vortamen.ses");
  ASSERT_EQ(bytes.size(), 712u);
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[104 + static_cast<size_t>(i)];
  EXPECT_DOUBLE_EQ(std::bit_cast<double>(bits), 30.01);
}

// With the default adapter, a plot works in an 80 x 25 terminal: the VGA
// graph's 30 text rows drawn in the terminal's 25, title on top, frequency
// axis title on the last row; Q leads back to the text screen.
TEST(ProgramPty, VgaGraphInAnEightyByTwentyFiveTerminal) {
  TempDir dir;
  PtyProgram program(ProgramPath("vortamen"), dir.Path(), {.args = {"--graphics=text"}});
  ASSERT_TRUE(program.Started());
  program.Settle();
  program.Send(" ");   // leave the title box
  program.Send("p");   // Plots
  program.Send("o");   // One system
  program.Send("a");   // A
  program.Send("\r");  // the Watts prompt takes the rating
  program.Send("M");   // the magnitude graph
  EXPECT_NE(program.Row(0).find("MAGNITUDE RESPONSE"), std::string::npos) << program.Row(0);
  EXPECT_NE(program.Row(24).find("FREQUENCY (Hz)"), std::string::npos) << program.Row(24);
  program.Send(" ");  // back to the PICK box
  program.Send("q");  // the text screen again
  EXPECT_EQ(program.Row(0).substr(0, 8), "VORTAMEN");
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
}

}  // namespace
}  // namespace vortamen_test
