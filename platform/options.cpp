#include "platform/options.h"

#include <string>

namespace platform {
namespace {

constexpr std::string_view kAdapterNames = "cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda";

void PrintHelp(const ProgramInfo& info, std::ostream& out) {
  out << "Usage: " << info.name << " [options]";
  if (!info.extraUsage.empty()) out << " " << info.extraUsage;
  out << "\n" << info.summary << "\n\n";
  out << "Options:\n"
         "  --adapter=KIND          display adapter: "
      << kAdapterNames
      << "\n"
         "                          (default vga; vgamono when NO_COLOR is set)\n"
         "  --graphics=METHOD       how graphs reach the terminal: sixel|kitty|text|none\n"
         "                          (default: detected; none behaves like an adapter\n"
         "                          without graphics)\n"
         "  --save-plots=DIR        also write every graph drawn to DIR as a PNG file\n"
         "  --printer=PATH          file or device the screen print is appended to\n"
         "                          (default "
      << info.name
      << ".prn in the current directory)\n"
         "  --printer-encoding=ENC  utf8 (default) or cp437 for a printer with the PC\n"
         "                          character set\n"
         "  --help                  show this help and exit\n"
         "  --version               show the version and exit\n";
  if (!info.sessionFile.empty())
    out << "\nSession file: " << info.sessionFile
        << " in the current directory (read at start, written at the end).\n";
  else
    out << "\nSession file: none; every run starts from the built-in designs.\n";
}

bool TakeValue(std::string_view arg, std::string_view name, std::string_view& value) {
  if (arg.substr(0, name.size()) != name) return false;
  if (arg.size() == name.size() || arg[name.size()] != '=') return false;
  value = arg.substr(name.size() + 1);
  return true;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& info,
                                   const char* noColor, std::ostream& out, std::ostream& err) {
  ParsedCommandLine r;
  Options& o = r.options;
  o.printerPath = std::string(info.name) + ".prn";
  bool adapterGiven = false;
  auto usageError = [&](const std::string& msg) {
    err << info.name << ": " << msg << " (try --help)\n";
    r.action = ParsedCommandLine::Action::Exit;
    r.exitStatus = 2;
    return r;
  };
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i] ? argv[i] : "";
    std::string_view v;
    if (optionsEnded || a.size() < 2 || a.substr(0, 2) != "--") {
      if (!optionsEnded && a.size() > 1 && a[0] == '-')
        return usageError("unknown option '" + std::string(a) + "'");
      o.args.emplace_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help") {
      PrintHelp(info, out);
      r.action = ParsedCommandLine::Action::Exit;
      r.exitStatus = 0;
      return r;
    } else if (a == "--version") {
      out << info.name << " " << SUITE_VERSION << "\n";
      r.action = ParsedCommandLine::Action::Exit;
      r.exitStatus = 0;
      return r;
    } else if (TakeValue(a, "--adapter", v)) {
      auto kind = AdapterFromName(v);
      if (!kind)
        return usageError("unknown adapter '" + std::string(v) + "', expected " +
                          std::string(kAdapterNames));
      o.adapter = *kind;
      adapterGiven = true;
    } else if (TakeValue(a, "--graphics", v)) {
      if (v == "sixel")
        o.graphics = GraphicsMethod::Sixel;
      else if (v == "kitty")
        o.graphics = GraphicsMethod::Kitty;
      else if (v == "text")
        o.graphics = GraphicsMethod::Text;
      else if (v == "none")
        o.graphics = GraphicsMethod::None;
      else
        return usageError("unknown graphics method '" + std::string(v) +
                          "', expected sixel|kitty|text|none");
    } else if (TakeValue(a, "--save-plots", v)) {
      if (v.empty()) return usageError("--save-plots needs a folder");
      o.savePlotsDir = std::string(v);
    } else if (TakeValue(a, "--printer", v)) {
      if (v.empty()) return usageError("--printer needs a file or device");
      o.printerPath = std::string(v);
    } else if (TakeValue(a, "--printer-encoding", v)) {
      if (v == "utf8" || v == "utf-8")
        o.printerEncoding = PrinterEncoding::Utf8;
      else if (v == "cp437")
        o.printerEncoding = PrinterEncoding::Cp437;
      else
        return usageError("unknown printer encoding '" + std::string(v) + "', expected utf8|cp437");
    } else {
      return usageError("unknown option '" + std::string(a) + "'");
    }
  }
  if (!adapterGiven && noColor != nullptr && noColor[0] != '\0') {
    o.adapter = AdapterKind::VGAMono;
    o.noColour = true;
  }
  return r;
}

}  // namespace platform
