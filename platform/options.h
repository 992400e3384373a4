// The command line every program shares: -h/--help, --version, the adapter,
// the printer, the graphics method, the plot folder and the session file,
// and the options of a program alone, in one table of the one form
// (platform/option_table.h) from which both the parser and the --help text
// come.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/adapter.h"
#include "platform/option_help.h"
#include "platform/option_table.h"
#include "platform/printer.h"

namespace platform {

enum class GraphicsMethod { Auto, Sixel, Kitty, Text, None };

// A subcommand: a first argument that names it runs it in place of the
// interactive program, with options of its own (`PROGRAM NAME --help`).
struct Subcommand {
  std::string_view name;     // "export"
  std::string_view usage;    // what follows the name on its usage line: "[options]"
  std::string_view summary;  // one line: what it does
};

struct ProgramInfo {
  std::string_view name;         // "vortamen"
  std::string_view summary;      // one line: what the program does
  std::string_view sessionFile;  // "vortamen.ses", or empty for none
  // The one positional argument the program takes, as the usage line shows
  // it ("[d]"); empty when it takes none. Any further argument is refused.
  std::string_view argument = {};
  // The version its screens show ("1.2, 1991"; see tui::TitleVersion), or empty.
  std::string_view screensVersion = {};
  bool printer = true;                 // has a screen print: takes --printer and --printer-encoding
  std::string_view argumentHelp = {};  // what the argument does, for --help; may be empty
  // The subcommands the program's main runs before the interactive program;
  // --help gives each a usage line and a line of its own.
  std::span<const Subcommand> subcommands = {};
  // The options of this program alone, listed after the shared ones. Their
  // values are what `choices` says (ArgKind::Word, checked by `accepts`), or
  // none (ArgKind::Flag).
  std::span<const ArgSpec> programOptions = {};
};

struct Options {
  AdapterKind adapter = AdapterKind::VGA;
  bool noColour = false;    // NO_COLOR chose the monochrome display: graphs have no colour either
  std::string printerPath;  // defaults to "<name>.prn" in the current directory
  PrinterEncoding printerEncoding = PrinterEncoding::Utf8;
  GraphicsMethod graphics = GraphicsMethod::Auto;
  std::string savePlotsDir;
  std::string sessionPath;  // --session, else the program's session file in the current directory
  std::vector<std::string> args;  // positional arguments (at most one)
  // The program's own options given, by name without "--" ("woofer"), each
  // its last value ("" for a flag).
  std::vector<std::pair<std::string, std::string>> programOptions;
  // The value of a program option, or nullptr when it was not given.
  const std::string* ProgramOptionValue(std::string_view name) const;
};

struct ParsedCommandLine {
  enum class Action { Run, Exit } action = Action::Run;
  int exitStatus = 0;  // with Exit: 0 after --help/--version, 2 on a usage error
  Options options;
};

// Parses argv. --help and --version print to `out`; an unknown or malformed
// option, one without its value and an argument the program does not take
// print one line to `err`. `noColor` is the NO_COLOR environment variable
// (nullptr when unset): set, and without --adapter, the display is a
// monochrome VGA.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& info,
                                   const char* noColor, std::ostream& out, std::ostream& err);

// The --help text: no line longer than 80 columns.
std::string HelpText(const ProgramInfo& info);

// The --version line: "vortamen 0.2.0 (screens of v. 1.2, 1991)".
std::string VersionLine(const ProgramInfo& info);

}  // namespace platform
