#include "box/print.h"

namespace box {

bool PrinterReady(const platform::Printer& printer) {
  return printer.Ready();
}

ScreenPrinter::ScreenPrinter(tui::Ui& ui)
    : ui_(ui), printerOK_(PrinterReady(ui.Machine().GetPrinter())) {}

void ScreenPrinter::PrintScreen() {
  if (!printerOK_) return;
  const platform::Screen screen = ui_.Win().Compose();
  const platform::Printer& printer = ui_.Machine().GetPrinter();
  for (int r = 0; r < platform::kScreenRows; ++r) {
    PrintRow row{};
    for (int c = 0; c < platform::kScreenCols; ++c)
      row[static_cast<size_t>(c)] = screen.At(c, r).ch;
    row[80] = 10;
    row[81] = 13;
    // A printer that stops answering is not written to again in this run.
    printerOK_ = PrinterReady(printer);
    if (printerOK_) printer.WriteRow(row);
  }
}

}  // namespace box
