// The command line of every program: any arguments give a run with sound
// options, or an exit with status 0 after --help or --version (text on
// standard output only) or status 2 after one line on standard error; no
// argument's bytes reach the terminal as control characters; the "d" rule
// of the box programs follows the first positional argument.
//
// Input: a byte choosing the program and NO_COLOR, then the arguments
// separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "box/start.h"
#include "fuzz/support/check.h"
#include "platform/options.h"

namespace {

bool HasControl(const std::string& s, bool lastNewline) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<uint8_t>(s[i]);
    if (c == '\n' && (!lastNewline || i + 1 == s.size())) continue;
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::ParsedCommandLine;
  if (size == 0) return 0;
  static constexpr platform::ProgramInfo kPrograms[] = {
      {"vortamen", "Designs boxes.", "vortamen.ses", "", "1.0, 1990"},
      {"selvaran", "Designs band-pass boxes.", "selvaran.ses", "[d]", "1.0, 1990", true,
       "a first argument beginning with d skips the title box"},
      {"morvelin", "Designs transmission lines.", "morvelin.ses", "[d]", "1.0, 1990", true,
       "a first argument beginning with d skips the title box"},
      {"pellanor", "Computes crossovers.", "", "", "1.0, 1990", false},
  };
  const platform::ProgramInfo& info = kPrograms[data[0] % 4];
  const char* noColor = (data[0] & 0x10) ? "1" : (data[0] & 0x20) ? "" : nullptr;

  std::vector<std::string> args{std::string(info.name)};
  std::string arg;
  for (size_t i = 1; i < size && args.size() < 32; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg.push_back(static_cast<char>(data[i]));
    }
  }
  if (!arg.empty() && args.size() < 32) args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  std::ostringstream out, err;
  const ParsedCommandLine cl = platform::ParseCommandLine(static_cast<int>(args.size()),
                                                          argv.data(), info, noColor, out, err);
  const std::string o = out.str(), e = err.str();
  if (cl.action == ParsedCommandLine::Action::Exit) {
    fuzzing::Require(cl.exitStatus == 0 || cl.exitStatus == 2, "an exit status other than 0 or 2");
    if (cl.exitStatus == 0) {
      fuzzing::Require(!o.empty() && e.empty(), "--help or --version without its text");
    } else {
      fuzzing::Require(o.empty(), "a usage error writes to standard output");
      fuzzing::Require(e.rfind(std::string(info.name) + ": ", 0) == 0,
                       "a usage error not naming the program");
      fuzzing::Require(e.size() > 1 && e.find('\n') == e.size() - 1,
                       "a usage error not of one line");
      fuzzing::Require(!HasControl(e, true), "a usage error sends a control character");
    }
    return 0;
  }
  fuzzing::Require(o.empty() && e.empty(), "a run that prints");
  const platform::Options& opt = cl.options;
  fuzzing::Require(!opt.printerPath.empty(), "no printer path");
  // A run keeps every argument that is no option, in order: all after "--",
  // and before it those not beginning with '-' (and "-" itself).
  std::vector<std::string> positional;
  bool ended = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (!ended && args[i] == "--")
      ended = true;
    else if (ended || args[i].size() < 2 || args[i][0] != '-')
      positional.push_back(args[i]);
  }
  fuzzing::Require(opt.args == positional, "the positional arguments are not those given");
  fuzzing::Require(positional.size() <= (info.argument.empty() ? 0u : 1u),
                   "more arguments taken than the program has");
  const bool skip = !opt.args.empty() && !opt.args[0].empty() && opt.args[0][0] == 'd';
  fuzzing::Require(box::SkipTitle(opt) == skip, "the d rule does not follow the first argument");
  return 0;
}
