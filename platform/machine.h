// The PC a program runs on: its text screen and windows, keyboard, display
// adapter, graphics screen and printer, over a backend (a real terminal or a
// headless one). A program keeps all of its state in its own object and
// reaches the machine only through this one.
#pragma once
#include <string>
#include <vector>

#include "platform/adapter.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/key.h"
#include "platform/printer.h"
#include "platform/windows.h"

namespace platform {

struct MachineConfig {
  std::string program = "program";  // program name (PNG names, printer default)
  AdapterKind adapter = AdapterKind::VGA;
  std::string printerPath;  // empty: no printer
  PrinterEncoding printerEncoding = PrinterEncoding::Utf8;
  std::string savePlotsDir;       // empty: graphs are not saved
  bool graphicsDisabled = false;  // --graphics=none: the adapter cannot show graphics
};

class Machine {
 public:
  Machine(Backend& backend, const MachineConfig& config);

  WindowManager& Windows() { return windows_; }
  const WindowManager& Windows() const { return windows_; }
  const AdapterInfo& Adapter() const { return adapter_; }
  const MachineConfig& Config() const { return config_; }
  const Printer& GetPrinter() const { return printer_; }

  // Shows what is on the display now and waits for one key; keys typed while
  // the program was busy are discarded.
  Key ReadKeyRaw();
  // Shows what is on the display now without waiting.
  void Present();

  // The attribute bit 7: blink (true) or bright background (false).
  void SetBlink(bool on) { blink_ = on; }
  bool Blink() const { return blink_; }

  // Graphics mode: the framebuffer of the adapter's size is what the display
  // shows until text mode is set again. Entering clears it.
  void SetGraphicsMode(bool on);
  bool InGraphicsMode() const { return graphicsMode_; }
  Framebuffer& Graphics() { return framebuffer_; }
  const Framebuffer& Graphics() const { return framebuffer_; }

  // A failure the screen cannot tell now (a plot that could not be saved):
  // one line, printed on stderr once the terminal is given back, and the
  // program then ends with a non-zero status. A line already kept is not
  // kept twice.
  void ReportAtEnd(const std::string& line);
  const std::vector<std::string>& EndReports() const { return endReports_; }
  std::vector<std::string> TakeEndReports() { return std::move(endReports_); }

 private:
  Frame CurrentFrame(const Screen& text) const;

  Backend& backend_;
  MachineConfig config_;
  AdapterInfo adapter_;
  WindowManager windows_;
  Printer printer_;
  Framebuffer framebuffer_;
  bool blink_ = true;
  bool graphicsMode_ = false;
  std::vector<std::string> endReports_;
};

}  // namespace platform
