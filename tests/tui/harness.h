// Drives tui code key by key on a headless machine: each key of the script
// can be followed by checks that run on the screen as it stands when the code
// asks for the next key (or, after the last key, when the test calls Finish).
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/screen_dump.h"
#include "tui/ui.h"

namespace tui_test {

using platform::Key;
using platform::Screen;

class SteppedBackend : public platform::Backend {
 public:
  using Check = std::function<void(const Screen&)>;

  SteppedBackend& Press(Key k) {
    steps_.emplace_back(k);
    return *this;
  }
  SteppedBackend& Type(std::string_view text) {
    for (char c : text) Press(platform::keys::Char(c));
    return *this;
  }
  // A check of the screen before the key that follows it is read.
  SteppedBackend& Then(Check c) {
    steps_.emplace_back(std::move(c));
    return *this;
  }
  // Runs the checks left after the last key on the final screen.
  void Finish(const Screen& s) {
    RunChecks(s);
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted keys were not read";
  }

  Key ReadKeyRaw(const platform::Frame& frame) override {
    RunChecks(*frame.text);
    if (steps_.empty()) throw platform::KeysExhausted();
    Key k = std::get<Key>(steps_.front());
    steps_.pop_front();
    ++keysRead_;
    return k;
  }
  void Present(const platform::Frame&) override {}
  size_t KeysRead() const { return keysRead_; }

 private:
  void RunChecks(const Screen& s) {
    while (!steps_.empty() && std::holds_alternative<Check>(steps_.front())) {
      Check c = std::move(std::get<Check>(steps_.front()));
      steps_.pop_front();
      c(s);
    }
  }
  std::deque<std::variant<Key, Check>> steps_;
  size_t keysRead_ = 0;
};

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
