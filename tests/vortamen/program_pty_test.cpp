// The real executable in a pseudo-terminal: a box volume is edited key by
// key, the program quits, and the new value is in the session file, also
// when the file was removed during the run; pasted text, mouse reports and
// 8-bit sequences do nothing; a graph in 80 x 25; a driver of the user's
// library (found through XDG_DATA_HOME) loaded and saved by the Driver
// window's keys.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/pty_program.h"
#include "tests/vortamen/harness.h"

namespace vortamen_test {
namespace {

using testing_support::ProgramPath;
using testing_support::PtyProgram;

double StoredVB(const fs::path& file) {
  const auto bytes = ReadBytes(file);
  if (bytes.size() != 712u) return -1.0;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[104 + static_cast<size_t>(i)];
  return std::bit_cast<double>(bits);
}

// The edited box volume reaches the session file, also when the file was
// removed during the run: it is written anew, and a line on the terminal
// says so once the screen is restored.
TEST(ProgramPty, EditedBoxVolumeReachesTheSessionFile) {
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed during the run" : "kept");
    const fs::path exe = ProgramPath("vortamen");
    TempDir dir;
    PtyProgram program(exe, dir.Path(), {.args = {"--graphics=text"}});
    ASSERT_TRUE(program.Started());
    program.Settle();   // the title box
    program.Send(" ");  // leave the title box
    if (removed) fs::remove(dir.Path() / "vortamen.ses");
    program.Send("b");       // the Box window
    program.Send("\x1b[C");  // Right: edit VB ("  20.01", cursor on the 2)
    program.Send("3");       // 30.01
    program.Send("\r");      // the field takes it
    program.Send("\r");      // the window closes
    program.Send("q");
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_DOUBLE_EQ(StoredVB(dir.Path() / "vortamen.ses"), 30.01);
    EXPECT_EQ(program.Shows("vortamen: vortamen.ses was removed while the program ran; saved anew"),
              removed);
  }
}

// The user's library is XDG_DATA_HOME's: L loads its driver into system A,
// which reaches the session file, and S saves the driver with a new ID into
// the same file.
TEST(ProgramPty, DriverWindowLoadsAndSavesTheUsersLibrary) {
  TempDir dir;
  const fs::path library = dir.Path() / "xdg" / "loudspeaker-suite" / "drivers.json";
  fs::create_directories(library.parent_path());
  std::ofstream(library) << R"({"drivers": [{"ID": "Zed", "fS": 33.3, "VAS": 44.4, "QES": 0.5,)"
                         << R"( "QMS": 5.5, "RE": 6.6, "SD": 222, "PE": 77, "xmax": 8.8}]})";
  PtyProgram program(
      ProgramPath("vortamen"), dir.Path(),
      {.args = {"--graphics=text"}, .env = {"XDG_DATA_HOME=" + (dir.Path() / "xdg").string()}});
  ASSERT_TRUE(program.Started());
  program.Settle();
  program.Send(" ");
  program.Send("d");
  program.Send("l");  // the list: the installed examples and Zed
  program.Send("z");  // found by its first letter
  EXPECT_TRUE(program.Shows("Find: z"));
  program.Send("\r");      // into the window, whose ID field is the one highlighted
  program.Send("\x1b[C");  // edit the ID: "Zed"
  program.Send("Y");       // "Yed"
  program.Send("\r");
  program.Send("s");  // saved as Yed
  EXPECT_TRUE(program.Shows("Yed saved in the driver library."));
  program.Send(" ");
  program.Send("\r");  // the window keeps the driver
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
  const auto bytes = ReadBytes(dir.Path() / "vortamen.ses");
  ASSERT_EQ(bytes.size(), 712u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "Yed");
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[23 + static_cast<size_t>(i)];
  EXPECT_EQ(std::bit_cast<double>(bits), 33.3);  // fS
  const std::string text = [&] {
    std::ifstream in(library);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  EXPECT_NE(text.find("\"ID\": \"Yed\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"ID\": \"Zed\""), std::string::npos) << text;
}

// Text pasted into the main menu is not taken: neither plain text (whose
// first letter would quit) nor a bracketed paste (whose first letter would
// open the Plots menu). Nothing is drawn, the program goes on, and a key
// typed afterwards is read.
TEST(ProgramPty, PasteInTheMainMenuDoesNothing) {
  TempDir dir;
  PtyProgram program(ProgramPath("vortamen"), dir.Path(), {.args = {"--graphics=text"}});
  ASSERT_TRUE(program.Started());
  program.Settle();
  program.Send(" ");  // the main menu
  for (std::string_view paste :
       {std::string_view("quit the program"), std::string_view("\x1b[200~plots\r\x1b[201~")}) {
    SCOPED_TRACE(paste);
    program.Type(paste);
    EXPECT_FALSE(program.Pump(500)) << "the paste was taken: " << program.Row(10);
    EXPECT_FALSE(program.Exited());
  }
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
}

// While a field is edited, an X10 mouse report (CSI M and three bytes) and
// the 8-bit form of CSI type nothing into it: the digit typed after them
// lands where the cursor was.
TEST(ProgramPty, MouseReportsAndEightBitSequencesTypeNothingIntoAField) {
  TempDir dir;
  PtyProgram program(ProgramPath("vortamen"), dir.Path(), {.args = {"--graphics=text"}});
  ASSERT_TRUE(program.Started());
  program.Settle();
  program.Send(" ");
  program.Send("b");
  program.Send("\x1b[C");  // edit VB ("  20.01", cursor on the 2)
  // Each in a read of its own, as a terminal sends them.
  for (std::string_view bytes : {std::string_view("\x1b[M !!"), std::string_view("\x1b[M#\x7f\xff"),
                                 std::string_view("\x9b"
                                                  "C"),
                                 std::string_view("\x9b"
                                                  "1;2H")}) {
    program.Type(bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(program.Pump(400)) << program.Row(3);
  program.Send("3");   // 30.01
  program.Send("\r");  // the field takes it
  program.Send("\r");  // the window closes
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_DOUBLE_EQ(StoredVB(dir.Path() / "vortamen.ses"), 30.01);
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
