// The subcommands of every program (export, plot, the box programs' sweep,
// convert, library and fit): any arguments, and any session file, design,
// driver library or measured impedance, give status 0, 1 or 2; every line
// on standard error names the program and the subcommand and holds no
// control character; a usage error is one line and writes nothing, any
// other failure is one line (library's a line for each bad file or entry);
// whatever the status, no file is left behind but the output asked for (the
// write beside it is gone).
//
// Input: a byte choosing the program and the subcommand (its high bit: the
// last argument is the session file's content instead), then the arguments
// separated by NUL bytes. The paths the arguments name are turned into
// fixed names in the fuzz folder (a driver library too; a design, the file
// convert reads, library's --drivers and fit's impedance files are the given
// file; library and fit always name a library there, fit's a new one), so
// no input can reach another file, and
// --points is held to 2000, a swept range to its first value when it has
// more than 6, and --jobs to 2, so one run stays short; a value given as the
// next word ("--output FILE") is held as one given after "=". A word that is
// not an option (a file of a sweep's --merge) names a file there too, and
// --curves-dir a folder there (made when missing, left as it is).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "box/export.h"
#include "box/sweep_main.h"
#include "fuzz/support/check.h"
#include "fuzz/support/files.h"
#include "morvelin/export.h"
#include "morvelin/sweep_command.h"
#include "pellanor/export.h"
#include "selvaran/export.h"
#include "selvaran/sweep_command.h"
#include "vortamen/export.h"
#include "vortamen/sweep_command.h"

namespace {

using Runner = std::optional<int> (*)(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err);

struct Program {
  std::string_view name;
  std::string_view subcommand;
  bool session;  // whether the fuzzed content may be its session file
  Runner run;
};

std::optional<int> RunVortamen(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
  return box::RunSubcommand(vortamen::ExportDefinition(), argc, argv, out, err);
}

std::optional<int> RunSelvaran(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
  return box::RunSubcommand(selvaran::ExportDefinition(), argc, argv, out, err);
}

std::optional<int> RunMorvelin(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
  return box::RunSubcommand(morvelin::ExportDefinition(), argc, argv, out, err);
}

template <box::SweepCommand command>
std::optional<int> RunSweep(int argc, const char* const* argv, std::ostream& out,
                            std::ostream& err) {
  std::vector<std::string_view> args(argv + 2, argv + argc);
  return command(args, out, err, {[] { return 0; }, false});
}

constexpr Program kPrograms[] = {
    {"vortamen", "export", true, RunVortamen},
    {"vortamen", "plot", true, RunVortamen},
    {"pellanor", "export", false, pellanor::RunSubcommand},
    {"pellanor", "plot", false, pellanor::RunSubcommand},
    {"selvaran", "export", true, RunSelvaran},
    {"selvaran", "plot", true, RunSelvaran},
    {"morvelin", "export", true, RunMorvelin},
    {"morvelin", "plot", true, RunMorvelin},
    {"vortamen", "sweep", true, RunSweep<&vortamen::RunSweepCommand>},
    {"selvaran", "sweep", true, RunSweep<&selvaran::RunSweepCommand>},
    {"morvelin", "sweep", true, RunSweep<&morvelin::RunSweepCommand>},
    {"vortamen", "convert", true, RunVortamen},
    {"selvaran", "convert", true, RunSelvaran},
    {"morvelin", "convert", true, RunMorvelin},
    {"vortamen", "library", true, RunVortamen},
    {"selvaran", "library", true, RunSelvaran},
    {"morvelin", "library", true, RunMorvelin},
    {"vortamen", "fit", true, RunVortamen},
    {"selvaran", "fit", true, RunSelvaran},
    {"morvelin", "fit", true, RunMorvelin},
};

bool HasControl(const std::string& s) {
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c != '\n' && (c < 0x20 || c == 0x7F)) return true;
  }
  return false;
}

size_t Lines(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += c == '\n';
  return n;
}

// An argument with its path turned into a name in the fuzz folder.
std::string Confined(const std::string& arg) {
  namespace fs = std::filesystem;
  static constexpr std::pair<std::string_view, std::string_view> kPaths[] = {
      {"--output=", "out"},           {"--png=", "out.png"},        {"--session=", "given.ses"},
      {"--drivers=", "drivers.json"}, {"--design=", "given.ses"},   {"--curves-dir=", "curves"},
      {"--zma=", "given.ses"},        {"--mass-zma=", "given.ses"}, {"--box-zma=", "given.ses"}};
  for (const auto& [option, file] : kPaths) {
    if (arg.rfind(option, 0) == 0 && arg.size() > option.size())
      return std::string(option) + (fuzzing::WorkDir() / fs::path(file)).string();
  }
  // A word that is not an option (a file of --merge) names one file here.
  if (!arg.empty() && arg.rfind("--", 0) != 0) return (fuzzing::WorkDir() / "part").string();
  if (arg.rfind("--points=", 0) == 0 && std::strtod(arg.c_str() + 9, nullptr) > 2000.0)
    return "--points=2000";
  if (arg.rfind("--jobs=", 0) == 0 && std::strtod(arg.c_str() + 7, nullptr) > 2.0)
    return "--jobs=2";
  // Any swept field (a sweep takes a range for every field).
  const size_t eq = arg.find('=');
  if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
    const std::string_view value = std::string_view(arg).substr(eq + 1);
    const std::optional<batch::Range> range = batch::ReadRange(value);
    if (range && range->count > 6)
      return arg.substr(0, eq + 1) + std::string(value.substr(0, value.find(':')));
  }
  return arg;
}

// The arguments with each "--name VALUE" the parser would take (the next
// word not beginning with "--", before any "--"; the flags take none)
// written "--name=VALUE", so that Confined sees every value.
std::vector<std::string> ValuesAfterEquals(const std::vector<std::string>& given) {
  std::vector<std::string> out;
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& a = given[i];
    if (a == "--") {
      out.insert(out.end(), given.begin() + static_cast<std::ptrdiff_t>(i), given.end());
      break;
    }
    const bool flag = a == "--help" || a == "--reverse" || a == "--exact" || a == "--keep-all" ||
                      a == "--merge" || a == "--replace";
    if (a.rfind("--", 0) == 0 && !flag && a.find('=') == std::string::npos &&
        i + 1 < given.size() && given[i + 1].rfind("--", 0) != 0) {
      out.push_back(a + "=" + given[++i]);
      continue;
    }
    out.push_back(a);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  if (size == 0) return 0;
  const Program& program = kPrograms[(data[0] & 0x7F) % std::size(kPrograms)];
  const std::string_view subcommand = program.subcommand;

  std::vector<std::string> given;
  std::string arg;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      given.push_back(arg);
      arg.clear();
    } else {
      arg.push_back(static_cast<char>(data[i]));
    }
  }
  given.push_back(arg);

  fuzzing::ClearWorkDir();
  if ((data[0] & 0x80) && program.session) {
    const std::string& content = given.back();
    fuzzing::WriteFile(fuzzing::WorkDir() / "given.ses",
                       std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
    given.pop_back();
  }

  std::vector<std::string> args{std::string(program.name), std::string(subcommand)};
  bool driver = false, drivers = false;
  for (const std::string& a : ValuesAfterEquals(given)) {
    if (args.size() >= 24) break;
    // The file convert reads is the given one, whatever the word.
    const bool word = a.rfind("--", 0) != 0 && a != "-h";
    args.push_back(subcommand == "convert" && word ? (fuzzing::WorkDir() / "given.ses").string()
                                                   : Confined(a));
    driver = driver || a.rfind("--driver=", 0) == 0;
    drivers = drivers || a.rfind("--drivers=", 0) == 0;
  }
  // --driver without --drivers would read the user's library, and library
  // and fit without it the user's (fit --save writes it): the fuzz folder's
  // is used instead, the given file for library (a library of any content),
  // a new one for fit.
  const bool library = subcommand == "library";
  if (library) {
    for (size_t i = 2; i < args.size(); ++i)
      if (args[i].rfind("--drivers=", 0) == 0)
        args[i] = "--drivers=" + (fuzzing::WorkDir() / "given.ses").string();
  }
  if ((driver || library || subcommand == "fit") && !drivers)
    args.push_back("--drivers=" +
                   (fuzzing::WorkDir() / (library ? "given.ses" : "drivers.json")).string());
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  std::ostringstream out, err;
  const std::optional<int> status =
      program.run(static_cast<int>(args.size()), argv.data(), out, err);
  fuzzing::Require(status.has_value(), "a subcommand that does not run");
  fuzzing::Require(*status == 0 || *status == 1 || *status == 2,
                   "an exit status other than 0, 1 or 2");

  const std::string e = err.str();
  const std::string prefix = std::string(program.name) + " " + std::string(subcommand) + ": ";
  fuzzing::Require(!HasControl(e), "standard error holds a control character");
  for (size_t at = 0; at < e.size(); at = e.find('\n', at) + 1) {
    fuzzing::Require(e.compare(at, prefix.size(), prefix) == 0,
                     "a line on standard error not naming the subcommand");
    fuzzing::Require(e.find('\n', at) != std::string::npos, "standard error ends mid-line");
  }
  // library tells each file it cannot read and each entry that is no driver
  // in a line of its own, and lists the good drivers.
  if (*status != 0 && subcommand == "library") {
    fuzzing::Require(Lines(e) >= 1, "a failure not told");
  } else if (*status != 0) {
    fuzzing::Require(Lines(e) == 1, "a failure not told in one line");
  }

  // Nothing but the session file given and the output asked for: the
  // temporary file an output is written to first never stays.
  for (const auto& entry : fs::directory_iterator(fuzzing::WorkDir())) {
    const std::string name = entry.path().filename().string();
    fuzzing::Require(name == "given.ses" || name == "curves" ||
                         (*status == 0 && (name == "out" || name == "out.png" ||
                                           (subcommand == "fit" && name == "drivers.json"))),
                     "a file left behind: " + name);
  }
  if (*status == 2) fuzzing::Require(out.str().empty(), "a usage error that writes output");
  return 0;
}
