// The subcommands of every program (export, plot): any arguments, and any
// session file, give status 0, 1 or 2; every line on standard error names
// the program and the subcommand and holds no control character; a usage
// error is one line and writes nothing; whatever the status, no file is
// left behind but the output asked for (the write beside it is gone).
//
// Input: a byte choosing the program and the subcommand (its high bit: the
// last argument is the session file's content instead), then the arguments
// separated by NUL bytes. The paths the arguments name are turned into
// fixed names in the fuzz folder, so no input can reach another file, and
// --points is held to 2000 so one run stays short.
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
#include "fuzz/support/check.h"
#include "fuzz/support/files.h"
#include "morvelin/export.h"
#include "pellanor/export.h"
#include "selvaran/export.h"
#include "vortamen/export.h"

namespace {

using Runner = std::optional<int> (*)(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err);

struct Program {
  std::string_view name;
  std::string_view session;  // the --session value the fuzzed content goes to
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

constexpr Program kPrograms[] = {
    {"vortamen", "vortamen.ses", RunVortamen},
    {"pellanor", "", pellanor::RunSubcommand},
    {"selvaran", "selvaran.ses", RunSelvaran},
    {"morvelin", "morvelin.ses", RunMorvelin},
};
constexpr std::string_view kSubcommands[] = {"export", "plot"};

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
      {"--output=", "out"}, {"--png=", "out.png"}, {"--session=", "given.ses"}};
  for (const auto& [option, file] : kPaths) {
    if (arg.rfind(option, 0) == 0 && arg.size() > option.size())
      return std::string(option) + (fuzzing::WorkDir() / fs::path(file)).string();
  }
  if (arg.rfind("--points=", 0) == 0 && std::strtod(arg.c_str() + 9, nullptr) > 2000.0)
    return "--points=2000";
  return arg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  if (size == 0) return 0;
  constexpr size_t kCount = std::size(kPrograms) * std::size(kSubcommands);
  const size_t choice = (data[0] & 0x7F) % kCount;
  const Program& program = kPrograms[choice / std::size(kSubcommands)];
  const std::string_view subcommand = kSubcommands[choice % std::size(kSubcommands)];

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
  if ((data[0] & 0x80) && !program.session.empty()) {
    const std::string& content = given.back();
    fuzzing::WriteFile(fuzzing::WorkDir() / "given.ses",
                       std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
    given.pop_back();
  }

  std::vector<std::string> args{std::string(program.name), std::string(subcommand)};
  for (const std::string& a : given) {
    if (args.size() >= 24) break;
    args.push_back(Confined(a));
  }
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
  if (*status != 0) fuzzing::Require(Lines(e) == 1, "a failure not told in one line");

  // Nothing but the session file given and the output asked for: the
  // temporary file an output is written to first never stays.
  for (const auto& entry : fs::directory_iterator(fuzzing::WorkDir())) {
    const std::string name = entry.path().filename().string();
    fuzzing::Require(name == "given.ses" || (*status == 0 && (name == "out" || name == "out.png")),
                     "a file left behind: " + name);
  }
  if (*status == 2) fuzzing::Require(out.str().empty(), "a usage error that writes output");
  return 0;
}
