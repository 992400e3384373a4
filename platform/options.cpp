#include "platform/options.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

namespace platform {
namespace {

constexpr int kHelpWidth = 80;
constexpr size_t kHelpColumn = 26;  // where an option's text starts

enum class OptionId {
  Adapter,
  Graphics,
  SavePlots,
  Printer,
  PrinterEncoding,
  Session,
  Help,
  Version
};

struct OptionSpec {
  OptionId id;
  std::string_view shortName;  // "-h", or empty
  std::string_view name;       // "--adapter"
  std::string_view value;      // the value's name in the help ("KIND"); empty: takes none
  std::string_view wanted;     // what the value must be, for "needs a value"
  std::string_view help;       // "%s" stands for the program's name
  bool printerOnly = false;    // only for a program with a screen print
  bool sessionOnly = false;    // only for a program with a session file
};

constexpr std::string_view kAdapterNames = "cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda";

constexpr std::array<OptionSpec, 8> kOptions{{
    {OptionId::Adapter, "", "--adapter", "KIND", kAdapterNames,
     "display adapter: cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda (default vga; vgamono "
     "when NO_COLOR is set)"},
    {OptionId::Graphics, "", "--graphics", "METHOD", "sixel|kitty|text|none",
     "how graphs reach the terminal: sixel|kitty|text|none (default: detected; none behaves "
     "like an adapter without graphics)"},
    {OptionId::SavePlots, "", "--save-plots", "DIR", "a folder",
     "also write every graph drawn to DIR as a PNG file"},
    {OptionId::Printer, "", "--printer", "PATH", "a file or device",
     "file or device the screen print is appended to (default %s.prn in the current "
     "directory)",
     true},
    {OptionId::PrinterEncoding, "", "--printer-encoding", "ENC", "utf8|cp437",
     "utf8 (default) or cp437 for a printer with the PC character set", true},
    {OptionId::Session, "", "--session", "FILE", "a file",
     "the session file read at start and written at the end (default %s.ses in the current "
     "directory)",
     false, true},
    {OptionId::Help, "-h", "--help", "", "", "show this help and exit"},
    {OptionId::Version, "", "--version", "", "", "show the version and exit"},
}};

bool Offered(const OptionSpec& o, const ProgramInfo& info) {
  return (!o.printerOnly || info.printer) && (!o.sessionOnly || !info.sessionFile.empty());
}

std::string WithName(std::string_view text, std::string_view name) {
  std::string s(text);
  const size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, name);
  return s;
}

}  // namespace

const std::string* Options::ProgramOptionValue(std::string_view name) const {
  for (const auto& [given, value] : programOptions)
    if (given == name) return &value;
  return nullptr;
}

std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

std::string WrapHelp(std::string first, std::string_view text, size_t indent) {
  std::string out;
  std::string line = std::move(first);
  bool lineHasWord = !line.empty() && line.back() != ' ';
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    const size_t room = line.size() + (lineHasWord ? 1 : 0) + word.size();
    if (lineHasWord && room > kHelpWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
  }
  return out + line + "\n";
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
  for (const OptionSpec& o : kOptions) {
    if (!Offered(o, info)) continue;
    std::string heading = "  ";
    if (!o.shortName.empty()) heading += std::string(o.shortName) + ", ";
    heading += o.name;
    if (!o.value.empty()) heading += "=" + std::string(o.value);
    heading += "  ";
    if (heading.size() < kHelpColumn) heading.resize(kHelpColumn, ' ');
    out += WrapHelp(heading, WithName(o.help, info.name), kHelpColumn);
  }
  for (const ProgramOption& o : info.programOptions) {
    std::string heading = "  " + std::string(o.name);
    if (!o.value.empty()) heading += "=" + std::string(o.value);
    heading += "  ";
    if (heading.size() < kHelpColumn) heading.resize(kHelpColumn, ' ');
    out += WrapHelp(heading, o.help, kHelpColumn);
  }
  if (!info.argument.empty() && !info.argumentHelp.empty())
    out += "\nArgument:\n" + WrapHelp("  ", info.argumentHelp, 2);
  if (!info.subcommands.empty()) {
    out += "\nSubcommands (" + std::string(info.name) + " SUBCOMMAND --help shows its options):\n";
    for (const Subcommand& s : info.subcommands) {
      std::string heading = "  " + std::string(s.name) + "  ";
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
  Options& o = r.options;
  o.printerPath = std::string(info.name) + ".prn";
  o.sessionPath = std::string(info.sessionFile);
  bool adapterGiven = false;
  auto exit = [&](int status) {
    r.action = ParsedCommandLine::Action::Exit;
    r.exitStatus = status;
    return r;
  };
  auto usageError = [&](std::string msg) {
    err << info.name << ": " << Printable(std::move(msg)) << " (try --help)\n";
    return exit(2);
  };
  const size_t argumentsTaken = info.argument.empty() ? 0 : 1;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i] ? argv[i] : "";
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      // A subcommand is only one as the first argument.
      for (const Subcommand& s : info.subcommands)
        if (a == s.name)
          return usageError("the subcommand '" + std::string(a) +
                            "' comes first: " + std::string(info.name) + " " + std::string(a) +
                            " " + std::string(s.usage));
      if (o.args.size() >= argumentsTaken)
        return usageError("unexpected argument '" + std::string(a) + "'");
      o.args.emplace_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t eq = a.find('=');
    const std::string_view key = a.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view v = hasValue ? a.substr(eq + 1) : std::string_view{};
    const auto own = std::find_if(info.programOptions.begin(), info.programOptions.end(),
                                  [&](const ProgramOption& p) { return p.name == key; });
    if (own != info.programOptions.end()) {
      if (own->value.empty() && hasValue)
        return usageError(std::string(own->name) + " takes no value");
      if (!own->value.empty() && v.empty())
        return usageError(std::string(own->name) + " needs a value: " +
                          std::string(own->wanted.empty() ? own->value : own->wanted));
      if (!own->value.empty() && own->accepts != nullptr && !own->accepts(v))
        return usageError(std::string(own->name) + " accepts " + std::string(own->wanted) +
                          ", not '" + std::string(v) + "'");
      const std::string name(own->name.substr(2));
      auto& given = o.programOptions;
      std::erase_if(given, [&](const auto& p) { return p.first == name; });
      given.emplace_back(name, std::string(v));
      continue;
    }
    const auto entry = std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionSpec& s) {
      return s.name == key || (!s.shortName.empty() && s.shortName == key);
    });
    if (entry == kOptions.end() || !Offered(*entry, info))
      return usageError("unknown option '" + std::string(a) + "'");
    if (entry->value.empty() && hasValue)
      return usageError(std::string(entry->name) + " takes no value");
    if (!entry->value.empty() && v.empty())
      return usageError(std::string(entry->name) + " needs a value: " + std::string(entry->wanted));
    switch (entry->id) {
      case OptionId::Help:
        out << HelpText(info);
        return exit(0);
      case OptionId::Version:
        out << VersionLine(info) << "\n";
        return exit(0);
      case OptionId::Adapter: {
        const auto kind = AdapterFromName(v);
        if (!kind)
          return usageError("unknown adapter '" + std::string(v) + "', expected " +
                            std::string(kAdapterNames));
        o.adapter = *kind;
        adapterGiven = true;
        break;
      }
      case OptionId::Graphics:
        if (v == "sixel")
          o.graphics = GraphicsMethod::Sixel;
        else if (v == "kitty")
          o.graphics = GraphicsMethod::Kitty;
        else if (v == "text")
          o.graphics = GraphicsMethod::Text;
        else if (v == "none")
          o.graphics = GraphicsMethod::None;
        else
          return usageError("unknown graphics method '" + std::string(v) + "', expected " +
                            std::string(entry->wanted));
        break;
      case OptionId::SavePlots:
        o.savePlotsDir = std::string(v);
        break;
      case OptionId::Session:
        o.sessionPath = std::string(v);
        break;
      case OptionId::Printer:
        o.printerPath = std::string(v);
        break;
      case OptionId::PrinterEncoding:
        if (v == "utf8" || v == "utf-8")
          o.printerEncoding = PrinterEncoding::Utf8;
        else if (v == "cp437")
          o.printerEncoding = PrinterEncoding::Cp437;
        else
          return usageError("unknown printer encoding '" + std::string(v) + "', expected " +
                            std::string(entry->wanted));
        break;
    }
  }
  if (!adapterGiven && noColor != nullptr && noColor[0] != '\0') {
    o.adapter = AdapterKind::VGAMono;
    o.noColour = true;
  }
  return r;
}

}  // namespace platform
