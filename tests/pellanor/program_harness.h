// The crossover program run in-process on the headless screen (see
// tests/support/program_run.h); it keeps no session file.
#pragma once
#include "pellanor/program.h"
#include "tests/support/program_run.h"

namespace pellanor_test {

class Session : public testing_support::ProgramRun<pellanor::Program> {
 public:
  explicit Session(platform::AdapterKind adapter = platform::AdapterKind::VGA)
      : ProgramRun(Config(adapter)) {}
  const pellanor::CrossoverSetup& Current() const { return Program().Current(); }

 private:
  static platform::MachineConfig Config(platform::AdapterKind adapter) {
    platform::MachineConfig config;
    config.program = "pellanor";
    config.adapter = adapter;
    return config;
  }
};

}  // namespace pellanor_test
