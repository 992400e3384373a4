// The crossover program run in-process on the headless screen (see
// tests/support/program_run.h); it keeps no session file.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pellanor/program.h"
#include "tests/support/program_run.h"

namespace pellanor_test {

class Session : public testing_support::ProgramRun<pellanor::Program> {
 public:
  explicit Session(platform::AdapterKind adapter = platform::AdapterKind::VGA)
      : ProgramRun(Config(adapter)) {}
  // With measured drivers and the notices the program shows at start.
  Session(pellanor::MeasuredDrivers drivers, std::vector<std::string> notices,
          platform::AdapterKind adapter = platform::AdapterKind::VGA)
      : ProgramRun(Config(adapter), [&](platform::Machine& machine) {
          return std::make_unique<pellanor::Program>(machine, std::move(drivers),
                                                     std::move(notices));
        }) {}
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
