/*
 * Interleaves checks with scripted keys by storing each check with its position in the script and
 * running it once that many entries have been read. Checks run in order, from one index that only
 * moves forward.
 */
#include "tests/support/step_backend.h"

#include <gtest/gtest.h>

namespace testing_support {

StepBackend& StepBackend::Type(std::string_view text) {
  for (char c : text) {
    if (c == '\r')
      Push(platform::keys::Enter);
    else if (c == '\x1b')
      Push(platform::keys::Esc);
    else
      Push(platform::keys::Char(c));
  }
  return *this;
}

StepBackend& StepBackend::Then(Check check) {
  // With 2 keys read and 3 pending the check gets position 5, so it runs at the first key request,
  // or at Finish, after the fifth key is read.
  checks_.emplace_back(KeysRead() + Pending(), std::move(check));
  return *this;
}

void StepBackend::RunChecks(const platform::Screen& s) {
  while (nextCheck_ < checks_.size() && checks_[nextCheck_].first <= KeysRead()) {
    // Moved out first: a check may queue further steps.
    Check c = std::move(checks_[nextCheck_].second);
    ++nextCheck_;
    c(s);
  }
}

platform::Key StepBackend::ReadKeyRaw(const platform::Frame& frame) {
  if (beforeKey) beforeKey(KeysRead());
  RunChecks(*frame.text);
  return ScriptedBackend::ReadKeyRaw(frame);
}

void StepBackend::Present(const platform::Frame& frame) {
  if (onPresent) onPresent(frame);
  ScriptedBackend::Present(frame);
}

void StepBackend::Finish(const platform::Screen& final) {
  RunChecks(final);
  EXPECT_EQ(nextCheck_, checks_.size()) << "checks were not run";
  EXPECT_EQ(Pending(), 0u) << Pending() << " scripted keys were not read";
}

}  // namespace testing_support
