// Drives tui code key by key on a headless machine (the keys and checks of
// tests/support/step_backend.h).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/machine.h"
#include "tests/support/screen_dump.h"
#include "tests/support/step_backend.h"
#include "tui/ui.h"

namespace tui_test {

using platform::Key;
using platform::Screen;

using SteppedBackend = testing_support::StepBackend;

// A machine with a stepped keyboard and the Ui over it.
struct Rig {
  explicit Rig(platform::AdapterKind adapter = platform::AdapterKind::VGA)
      : Rig(ConfigFor(adapter)) {}
  explicit Rig(const platform::MachineConfig& config) {
    machine = std::make_unique<platform::Machine>(keys, config);
    ui = std::make_unique<tui::Ui>(*machine);
  }
  static platform::MachineConfig ConfigFor(platform::AdapterKind adapter) {
    platform::MachineConfig config;
    config.adapter = adapter;
    return config;
  }
  Screen Now() const { return machine->Windows().Compose(); }
  void Finish() { keys.Finish(Now()); }

  SteppedBackend keys;
  std::unique_ptr<platform::Machine> machine;
  std::unique_ptr<tui::Ui> ui;
};

inline std::string Span(const Screen& s, int col, int row, int len) {
  return testing_support::ScreenSpan(s, col, row, len);
}
inline uint8_t Attr(const Screen& s, int col, int row) {
  return s.At(col, row).attr;
}

namespace k = platform::keys;

}  // namespace tui_test
