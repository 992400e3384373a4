// The real executable in a pseudo-terminal: started with "d" it skips the
// title box, the line length is edited key by key, the program quits, and the
// new value is in the session file, also when the file was removed during
// the run (written anew, and a line on the terminal says so).
#include <gtest/gtest.h>

#include "tests/morvelin/harness.h"
#include "tests/support/pty_program.h"

namespace morvelin_test {
namespace {

using testing_support::ProgramPath;
using testing_support::PtyProgram;

TEST(ProgramPty, EditedLineLengthReachesTheSessionFile) {
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed during the run" : "kept");
    TempDir dir;
    PtyProgram program(ProgramPath("morvelin"), dir.Path(), {.args = {"d", "--graphics=text"}});
    ASSERT_TRUE(program.Started());
    // The DATA ENTRY screen at once, as soon as the main menu waits.
    ASSERT_TRUE(program.SettleOn(0, "MORVELIN MODEL v. 1.0, 1990")) << program.Row(0);
    if (removed) fs::remove(dir.Path() / "morvelin.ses");
    program.Send("l");       // the Line window
    program.Send("\x1b[C");  // Right: edit Lngth (" 1.20", cursor on the 1)
    program.Send("3");       // 3.20
    program.Send("\r");      // the field takes it
    program.Send("\r");      // the window closes
    program.Send("q");
    EXPECT_EQ(program.Wait(), 0);
    const auto bytes = ReadBytes(dir.Path() / "morvelin.ses");
    ASSERT_EQ(bytes.size(), 1036u);
    EXPECT_DOUBLE_EQ(RealAt(bytes, 195), 3.2);
    EXPECT_DOUBLE_EQ(RealAt(bytes, 259 + 195), 1.2);
    EXPECT_EQ(program.Shows("morvelin: morvelin.ses was removed while the program ran; saved anew"),
              removed);
  }
}

}  // namespace
}  // namespace morvelin_test
