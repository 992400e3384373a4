// `pellanor export ...` and `pellanor plot ...` run in-process: the exit
// status and what they wrote to standard output and standard error; and the
// designs the tests export, each with the keys that make it in the program.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "pellanor/export.h"
#include "tests/support/export_run.h"

namespace pellanor_test {

using testing_support::Joined;
using testing_support::SubcommandRun;

inline SubcommandRun RunPellanor(const std::string& subcommand,
                                 const std::vector<std::string>& args) {
  std::vector<const char*> argv{"pellanor", subcommand.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  SubcommandRun r;
  r.status =
      pellanor::RunSubcommand(static_cast<int>(argv.size()), argv.data(), out, err).value_or(-1);
  r.out = out.str();
  r.err = err.str();
  return r;
}

inline SubcommandRun Export(const std::vector<std::string>& args) {
  return RunPellanor("export", args);
}

// A design as the command line gives it and as the main menu's keys make it
// (after the title box's key).
struct DesignCase {
  const char* name;
  std::vector<std::string> args;
  std::string keys;  // '>' and '<' stand for the Right and Left arrow keys
};

// Designs of every kind: both numbers of ways, the three types, the four
// orders and band-pass sections, both polarities, edited frequencies and loads.
inline const std::vector<DesignCase>& Designs() {
  static const std::vector<DesignCase> kDesigns = {
      {"two-way first-order All-pass, the start", {}, ""},
      {"two-way third-order All-pass, Reverse", {"--order=3", "--reverse"}, "o3pr"},
      {"two-way second-order Butterworth", {"--type=butterworth", "--order=2"}, "tbo2"},
      {"two-way fourth-order Compromise", {"--type=compromise", "--order=4"}, "tco4"},
      {"two-way at 1000 Hz into 6.5 ohms", {"--fc=1000", "--rlow=6.5"}, "x1000\rl>650\r\r"},
      {"three-way first-order trnsR", {"--ways=3"}, "w3"},
      {"three-way fourth-order trnsR", {"--ways=3", "--order=4"}, "w3o4"},
      {"three-way third-order trnsR without Ra", {"--ways=3", "--order=3"}, "w3o3"},
      {"three-way third-order Trns", {"--ways=3", "--order=3", "--topology=Trns"}, "w3o3bt"},
      {"three-way second-order cscDR", {"--ways=3", "--order=2", "--topology=cscDR"}, "w3o2bd"},
      {"three-way third-order Cscd, Reverse",
       {"--ways=3", "--order=3", "--reverse", "--topology=Cscd"},
       "w3o3prbc"},
      {"three-way fourth-order Butterworth from 1000 Hz",
       {"--ways=3", "--type=butterworth", "--order=4", "--fl=1000"},
       "w3tbo4x><1000\r\r"},
  };
  return kDesigns;
}

}  // namespace pellanor_test
