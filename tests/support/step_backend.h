// The headless keyboard of the tests: a script of keys with checks between
// them. A check runs on the screen as it stands when the code under test asks
// for the key that follows it (checks after the last key run at Finish).
//
//   keys.Push(k::Down).Then([](const platform::Screen& s) { ... }).Type("12");
#pragma once
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless.h"

namespace testing_support {

class StepBackend : public platform::ScriptedBackend {
 public:
  using Check = std::function<void(const platform::Screen&)>;

  StepBackend& Push(platform::Key k) {
    ScriptedBackend::Push(k);
    return *this;
  }
  // Each character as its own key: '\r' is Enter, '\x1b' Esc, the rest
  // ordinary characters.
  StepBackend& Type(std::string_view text);
  // Keys typed together while the program was busy: the first is read and
  // the rest are discarded with it.
  StepBackend& Burst(std::initializer_list<platform::Key> keys) {
    ScriptedBackend::Burst(keys);
    return *this;
  }
  StepBackend& Then(Check check);
  // A check that reads the state it needs itself.
  StepBackend& Then(std::function<void()> check) {
    return Then(Check([c = std::move(check)](const platform::Screen&) { c(); }));
  }
  // Runs the checks left after the last key on `final`, and fails the test
  // when keys were left unread.
  void Finish(const platform::Screen& final);

  // Acts before each key is read (keysRead keys read so far), so a test can
  // do something (delete a file ...) at a chosen moment of the run.
  std::function<void(size_t keysRead)> beforeKey;
  // Sees every frame the program shows without waiting for a key.
  std::function<void(const platform::Frame&)> onPresent;

  platform::Key ReadKeyRaw(const platform::Frame& frame) override;
  void Present(const platform::Frame& frame) override;

 private:
  void RunChecks(const platform::Screen& s);
  // Each check with the number of script entries pushed before it.
  std::vector<std::pair<size_t, Check>> checks_;
  size_t nextCheck_ = 0;
};

}  // namespace testing_support
