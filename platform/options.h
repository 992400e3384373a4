// The command line every program shares: --help, --version, the adapter, the
// printer, the graphics method and the plot folder.
#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adapter.h"
#include "platform/printer.h"

namespace platform {

enum class GraphicsMethod { Auto, Sixel, Kitty, Text, None };

struct ProgramInfo {
  std::string_view name;         // "vortamen"
  std::string_view summary;      // one line: what the program does
  std::string_view sessionFile;  // "vortamen.ses", or empty for none
  std::string_view extraUsage;   // further usage lines (positional arguments), may be empty
};

struct Options {
  AdapterKind adapter = AdapterKind::VGA;
  bool noColour = false;    // NO_COLOR chose the monochrome display: graphs have no colour either
  std::string printerPath;  // defaults to "<name>.prn" in the current directory
  PrinterEncoding printerEncoding = PrinterEncoding::Utf8;
  GraphicsMethod graphics = GraphicsMethod::Auto;
  std::string savePlotsDir;
  std::vector<std::string> args;  // positional arguments
};

struct ParsedCommandLine {
  enum class Action { Run, Exit } action = Action::Run;
  int exitStatus = 0;  // with Exit: 0 after --help/--version, 2 on a usage error
  Options options;
};

// Parses argv. --help and --version print to `out`; an unknown or malformed
// option prints one line to `err`. `noColor` is the NO_COLOR environment
// variable (nullptr when unset): set, and without --adapter, the display is a
// monochrome VGA.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& info,
                                   const char* noColor, std::ostream& out, std::ostream& err);

}  // namespace platform
