/*
 * Turns a program's arguments into Options or an exit status, and writes its help and version
 * texts. One ProgramTable, holding the shared rows the program takes and then its own, feeds both
 * ParseArgs and OptionRows, so the parser and --help work from the same rows. ParseCommandLine has
 * the words checked by ParseArgs, deals with an error, then --help, then --version, and only after
 * that converts the kept texts into enums and paths. Nothing here ends the process: the caller
 * acts on the returned action and status.
 */
#include "platform/options.h"

#include <array>
#include <optional>
#include <string>

#include "platform/option_parser.h"

namespace platform {
namespace {

constexpr size_t kHelpColumn = 26;  // where an option's text starts

// Only the wording of the error line: the test is AdapterFromName, and the help row spells the
// names out again, so a new adapter has to be added to each.
constexpr std::string_view kAdapterNames = "cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda";

// Names match exactly, in lower case. Auto has no name here, so it stands only when --graphics is
// not given.
std::optional<GraphicsMethod> GraphicsFromName(std::string_view v) {
  if (v == "sixel") return GraphicsMethod::Sixel;
  if (v == "kitty") return GraphicsMethod::Kitty;
  if (v == "text") return GraphicsMethod::Text;
  if (v == "none") return GraphicsMethod::None;
  return std::nullopt;
}

std::optional<PrinterEncoding> EncodingFromName(std::string_view v) {
  if (v == "utf8" || v == "utf-8") return PrinterEncoding::Utf8;
  if (v == "cp437") return PrinterEncoding::Cp437;
  return std::nullopt;
}

// Whether `read` knows the value's name.
template <auto read>
bool Known(std::string_view v) {
  // Gives a name reader the plain bool signature ArgSpec::accepts points to. As the same reader
  // later converts the value, a name that passed the check has a value then.
  return read(v).has_value();
}

// An option every program takes, or only one with a screen print or a
// session file. "%s" in its help stands for the program's name.
struct SharedOption {
  ArgSpec row;
  bool printerOnly = false;
  bool sessionOnly = false;
};

// clang-format off
constexpr std::array<SharedOption, 8> kSharedOptions{{
    {{"adapter", ArgKind::Word, 0, 0, kAdapterNames, "display adapter: cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda (default vga; vgamono when NO_COLOR is set)", "KIND", false, Known<AdapterFromName>, "adapter"}},
    {{"graphics", ArgKind::Word, 0, 0, "sixel|kitty|text|none", "how graphs reach the terminal: sixel|kitty|text|none (default: detected; none behaves like an adapter without graphics)", "METHOD", false, Known<GraphicsFromName>, "graphics method"}},
    {{"save-plots", ArgKind::Word, 0, 0, "a folder", "also write every graph drawn to DIR as a PNG file", "DIR"}},
    {{"printer", ArgKind::Word, 0, 0, "a file or device", "file or device the screen print is appended to (default %s.prn in the current directory)", "PATH"}, true},
    {{"printer-encoding", ArgKind::Word, 0, 0, "utf8|cp437", "utf8 (default) or cp437 for a printer with the PC character set", "ENC", false, Known<EncodingFromName>, "printer encoding"}, true},
    {{"session", ArgKind::Word, 0, 0, "a file", "the session file read at start and written at the end (default %s.ses in the current directory)", "FILE"}, false, true},
    {kHelpOption},
    {{"version", ArgKind::Flag, 0, 0, "", "show the version and exit", "", false, nullptr, "", "", true}},
}};
// clang-format on

std::string WithName(std::string_view text, std::string_view name) {
  std::string s(text);
  // Only the first "%s" is replaced, so a help text can name the program once.
  const size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, name);
  return s;
}

// The table of one program: the shared options it takes, their help with
// its name, then its own.
class ProgramTable {
 public:
  explicit ProgramTable(const ProgramInfo& info) {
    for (const SharedOption& o : kSharedOptions) {
      if ((o.printerOnly && !info.printer) || (o.sessionOnly && info.sessionFile.empty())) continue;
      // While only shared rows are in `specs_`, its size is the next free slot of `helps_`. The
      // texts sit in an array because the rows hold views of them: strings in a growing vector
      // could move and leave those views dangling.
      std::string& help = helps_[specs_.size()];
      help = WithName(o.row.help, info.name);
      specs_.push_back(o.row);
      specs_.back().help = help;
    }
    // Added after the loop, which counts on `specs_` holding shared rows alone. These rows keep
    // their help as given, with no name put in.
    specs_.insert(specs_.end(), info.programOptions.begin(), info.programOptions.end());
  }
  // A copy's rows would still view the help texts of the table it was copied from.
  ProgramTable(const ProgramTable&) = delete;
  ProgramTable& operator=(const ProgramTable&) = delete;
  std::span<const ArgSpec> ArgSpecs() const { return specs_; }

 private:
  std::array<std::string, kSharedOptions.size()> helps_;  // the shared options' help texts
  std::vector<ArgSpec> specs_;
};

}  // namespace

const std::string* Options::ProgramOptionValue(std::string_view name) const {
  // The pointer leads into `programOptions`, so it lasts only while that vector is unchanged. A
  // flag that was given yields an empty string, not nullptr.
  for (const auto& [given, value] : programOptions)
    if (given == name) return &value;
  return nullptr;
}

std::string HelpText(const ProgramInfo& info) {
  std::string out = "Usage: " + std::string(info.name) + " [options]";
  if (!info.argument.empty()) out += " " + std::string(info.argument);
  out += "\n";
  // One usage line for each subcommand, aligned under the program's name.
  for (const Subcommand& s : info.subcommands)
    out += WrapHelp("       " + std::string(info.name) + " " + std::string(s.name), s.usage,
                    8 + info.name.size() + s.name.size());
  out += WrapHelp("", info.summary, 0) + "\nOptions:\n";
  // The temporary table lives until the end of this statement, so the rows and the help texts they
  // view last through OptionRows.
  out += OptionRows(ProgramTable(info).ArgSpecs(), kHelpColumn);
  if (!info.argument.empty() && !info.argumentHelp.empty())
    out += "\nArgument:\n" + WrapHelp("  ", info.argumentHelp, 2);
  if (!info.subcommands.empty()) {
    out += "\nSubcommands (" + std::string(info.name) + " SUBCOMMAND --help shows its options):\n";
    for (const Subcommand& s : info.subcommands) {
      std::string heading = "  " + std::string(s.name) + "  ";
      // "export" makes a heading of 10 characters, padded to 26. A name longer than 22 keeps its
      // full width and its two spaces.
      if (heading.size() < kHelpColumn) heading.resize(kHelpColumn, ' ');
      out += WrapHelp(heading, s.summary, kHelpColumn);
    }
  }
  out += "\n";
  if (!info.sessionFile.empty())
    out += WrapHelp("Session file: " + std::string(info.sessionFile),
                    "in the current directory (read at start, written at the end).", 0);
  else
    out += "Session file: none; every run starts from the built-in designs.\n";
  return out;
}

std::string VersionLine(const ProgramInfo& info) {
  std::string line = std::string(info.name) + " " + SUITE_VERSION;
  if (!info.screensVersion.empty())
    line += " (screens of v. " + std::string(info.screensVersion) + ")";
  return line;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& info,
                                   const char* noColor, std::ostream& out, std::ostream& err) {
  ParsedCommandLine r;
  // Despite its name, this only fills in the result and returns a copy of it.
  auto exit = [&](int status) {
    r.action = ParsedCommandLine::Action::Exit;
    r.exitStatus = status;
    return r;
  };
  std::vector<std::string_view> words;
  // Starts after the program's name; a null entry becomes an empty word. The words are views, so
  // `argv` must outlive the parsing.
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");
  // The programs' options take their value after '=' only, and "-x" is an
  // option (-h, or unknown). A subcommand is one only as the first argument.
  const OptionSyntax syntax{
      .emptyIsMissing = true, .dashOptions = true, .wordProblem = [&info](std::string_view a) {
        // A subcommand's name that reaches this parser did not come first, so the line shows the
        // right order. An empty string lets the word go on to be counted.
        for (const Subcommand& s : info.subcommands)
          if (a == s.name)
            return "the subcommand '" + std::string(a) +
                   "' comes first: " + std::string(info.name) + " " + std::string(a) + " " +
                   std::string(s.usage);
        return std::string();
      }};
  const ProgramTable table(info);
  const ParseResult parsed =
      ParseArgs(words, table.ArgSpecs(), info.argument.empty() ? 0 : 1, syntax);
  // Must come before the test of `args`, which is empty on an error too: the other way round, a
  // mistyped option would print the version.
  if (!parsed.error.empty()) {
    err << info.name << ": " << Printable(parsed.error) << " (try --help)\n";
    return exit(2);
  }
  if (parsed.ended == kHelpOption.name) {
    out << HelpText(info);
    return exit(0);
  }
  // With errors and --help dealt with, empty `args` means another option ended the parsing. Of the
  // shared rows that is --version alone, but a program's own row with `ends` set would arrive here
  // as well.
  if (!parsed.args) {  // --version
    out << VersionLine(info) << "\n";
    return exit(0);
  }
  const Args& given = *parsed.args;
  Options& o = r.options;
  o.args = given.Words();
  // Every value was checked by the parser.
  if (given.Has("adapter")) o.adapter = AdapterFromName(given.Text("adapter")).value();
  if (given.Has("graphics")) o.graphics = GraphicsFromName(given.Text("graphics")).value();
  if (given.Has("printer-encoding"))
    o.printerEncoding = EncodingFromName(given.Text("printer-encoding")).value();
  o.printerPath = given.Text("printer", std::string(info.name) + ".prn");
  o.savePlotsDir = given.Text("save-plots");
  o.sessionPath = given.Text("session", info.sessionFile);
  // Follows the order of the program's table, not of the command line, and adds at most one entry
  // for each row.
  for (const ArgSpec& own : info.programOptions)
    if (given.Has(own.name)) o.programOptions.emplace_back(own.name, given.Text(own.name));
  // An empty NO_COLOR counts as unset, while any other text counts, even "0". With --adapter
  // given, the variable is ignored and `noColour` stays false.
  if (!given.Has("adapter") && noColor != nullptr && noColor[0] != '\0') {
    o.adapter = AdapterKind::VGAMono;
    o.noColour = true;
  }
  return r;
}

}  // namespace platform
