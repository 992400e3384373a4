// The real executable in a pseudo-terminal: started with "d" it skips the
// title box; a rear box volume is edited key by key, the program quits, and
// the new value is in the session file, also when the file was removed
// during the run (written anew, and a line on the terminal says so).
#include <gtest/gtest.h>

#include "tests/selvaran/harness.h"
#include "tests/support/pty_program.h"

namespace selvaran_test {
namespace {

using testing_support::ProgramPath;
using testing_support::PtyProgram;

TEST(ProgramPty, EditedRearVolumeReachesTheSessionFile) {
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed during the run" : "kept");
    TempDir dir;
    PtyProgram program(ProgramPath("selvaran"), dir.Path(), {.args = {"d", "--graphics=text"}});
    ASSERT_TRUE(program.Started());
    // The DATA ENTRY screen at once, as soon as the main menu waits.
    ASSERT_TRUE(program.SettleOn(0, "BANDPASS VORTAMEN v. 1.0, 1991")) << program.Row(0);
    if (removed) fs::remove(dir.Path() / "selvaran.ses");
    program.Send("b");       // the rear box window
    program.Send("\x1b[C");  // Right: edit VB ("  20.01", cursor on the 2)
    program.Send("3");       // 30.01
    program.Send("\r");      // the field takes it
    program.Send("\r");      // the window closes
    program.Send("q");
    EXPECT_EQ(program.Wait(), 0);
    const auto bytes = ReadBytes(dir.Path() / "selvaran.ses");
    ASSERT_EQ(bytes.size(), 1492u);
    EXPECT_DOUBLE_EQ(RealAt(bytes, selvaran::kFields.Offset("VB")), 30.01);
    EXPECT_DOUBLE_EQ(RealAt(bytes, 373 + selvaran::kFields.Offset("VB")), 20.01);
    EXPECT_EQ(program.Shows("selvaran: selvaran.ses was removed while the program ran; saved anew"),
              removed);
  }
}

}  // namespace
}  // namespace selvaran_test
