// The screen print: the text screen as it stands, row by row, to the printer.
#pragma once
#include <array>
#include <cstdint>

#include "platform/printer.h"
#include "tui/ui.h"

namespace box {

// One status query of the printer.
bool PrinterReady(const platform::Printer& printer);

// Bytes of one print row: 80 characters, LF, CR.
inline constexpr int kPrintRowBytes = 82;
using PrintRow = std::array<uint8_t, kPrintRowBytes>;

// Holds PrinterOK for the run: checked once when made (at start-up) and again
// before every printed row. Once a check fails, nothing more is printed.
class ScreenPrinter {
 public:
  explicit ScreenPrinter(tui::Ui& ui);
  // Prints the 25 rows of the screen as it looks now.
  void PrintScreen();
  bool PrinterOK() const { return printerOK_; }

 private:
  tui::Ui& ui_;
  bool printerOK_;
};

}  // namespace box
