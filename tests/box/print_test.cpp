/*
 * Prints the headless screen to a file in a temporary folder and compares the bytes with what the
 * screen shows. Each test sets up in the same order: the rig, with a printer configured or none,
 * then the ScreenPrinter on the rig's ui, which finds out at once whether the printer is ready.
 * That answer can only get worse: after a failed start or a failed print, PrintScreen writes
 * nothing more, even when the path becomes usable again.
 */
#include "box/print.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"
#include "tests/tui/harness.h"

namespace tui_test {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

// Binary mode keeps the "\n\r" row ends as they were written. A file that cannot be opened reads
// as an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only names the file; its folder need not exist yet, which the test of a printer not ready relies
// on.
platform::MachineConfig PrinterConfig(const fs::path& file, platform::PrinterEncoding enc) {
  platform::MachineConfig config;
  config.printerPath = file.string();
  config.printerEncoding = enc;
  return config;
}

TEST(PrintScreen, TwentyFiveRowsOfEightyCharactersEachEndedByLfCr) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const fs::path file = dir.Path() / "printer.txt";
  Rig rig(PrinterConfig(file, platform::PrinterEncoding::Cp437));
  box::ScreenPrinter printer(*rig.ui);
  ASSERT_TRUE(printer.PrinterOK());
  // A frame around the full 80 by 25 screen puts known characters in the corner, checked as bytes
  // below.
  rig.ui->OpenWindow({.x1 = 0,
                      .y1 = 0,
                      .x2 = 79,
                      .y2 = 24,
                      .fg = 14,
                      .bg = 1,
                      .framed = true,
                      .frameChars = platform::kDoubleFrame});
  rig.ui->Win().WriteAt(3, 2, "» 21.0 °C");
  printer.PrintScreen();

  const std::string out = ReadAll(file);
  // 80 characters and the two bytes of the row end make 82 a row, 2050 in all. The loop below cuts
  // rows by this size, so a wrong one must stop the test.
  ASSERT_EQ(out.size(), 25u * 82u);
  const Screen s = rig.Now();
  for (int r = 0; r < 25; ++r) {
    SCOPED_TRACE(r);
    const std::string row = out.substr(static_cast<size_t>(r) * 82, 82);
    for (int c = 0; c < 80; ++c)
      ASSERT_EQ(static_cast<uint8_t>(row[static_cast<size_t>(c)]), s.At(c, r).ch) << c;
    EXPECT_EQ(row.substr(80), "\n\r");
  }
  EXPECT_EQ(out.substr(0, 2), "\xC9\xCD");          // ╔═ in code page 437
  EXPECT_EQ(out.substr(82 * 2 + 3, 4), "\xAF 21");  // the attributes are left out

  // A second print appends another screen.
  printer.PrintScreen();
  EXPECT_EQ(ReadAll(file).size(), 2u * 25u * 82u);
}

TEST(PrintScreen, Utf8PrinterGetsTheGlyphsRowByRow) {
  TempDir dir;
  const fs::path file = dir.Path() / "printer.txt";
  Rig rig(PrinterConfig(file, platform::PrinterEncoding::Utf8));
  box::ScreenPrinter printer(*rig.ui);
  rig.ui->Win().WriteAt(1, 1, "VB m² ∞");
  printer.PrintScreen();
  const std::string out = ReadAll(file);
  // The text is 7 characters, so 73 blanks fill the row to 80. In UTF-8 it takes 10 bytes, which
  // makes this row 85 bytes long; the 24 blank rows keep to 82.
  const std::string first = "VB m² ∞" + std::string(73, ' ') + "\n\r";
  EXPECT_EQ(out.substr(0, first.size()), first);
  EXPECT_EQ(out.size(), first.size() + 24u * 82u);
}

TEST(PrintScreen, PrinterNotReadyAtStartPrintsNothingForTheWholeRun) {
  TempDir dir;
  // The folder "later" does not exist, so the file cannot be created when the ScreenPrinter
  // starts.
  const fs::path file = dir.Path() / "later" / "printer.txt";
  Rig rig(PrinterConfig(file, platform::PrinterEncoding::Cp437));
  box::ScreenPrinter printer(*rig.ui);
  EXPECT_FALSE(printer.PrinterOK());
  printer.PrintScreen();
  fs::create_directory(dir.Path() / "later");  // the printer is switched on
  printer.PrintScreen();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(printer.PrinterOK());
}

TEST(PrintScreen, PrinterLostDuringTheRunIsNotUsedAgain) {
  TempDir dir;
  const fs::path sub = dir.Path() / "lpt";
  fs::create_directory(sub);
  const fs::path file = sub / "printer.txt";
  Rig rig(PrinterConfig(file, platform::PrinterEncoding::Cp437));
  box::ScreenPrinter printer(*rig.ui);
  EXPECT_TRUE(printer.PrinterOK());
  // Takes the folder away after the printer was found ready, so the failure first shows in the
  // print itself.
  fs::remove_all(sub);
  printer.PrintScreen();
  EXPECT_FALSE(printer.PrinterOK());
  // The path would work again from here, but the failed print has already settled the matter.
  fs::create_directory(sub);
  printer.PrintScreen();
  EXPECT_FALSE(fs::exists(file));
}

TEST(PrintScreen, NoPrinterConfiguredIsNotReady) {
  Rig rig;
  EXPECT_FALSE(box::PrinterReady(rig.machine->GetPrinter()));
  box::ScreenPrinter printer(*rig.ui);
  // Without a printer this must simply return, leaving the state not ready.
  printer.PrintScreen();
  EXPECT_FALSE(printer.PrinterOK());
}

}  // namespace
}  // namespace tui_test
