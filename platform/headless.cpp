/*
 * Hands out keys from a queue of bursts and keeps a copy of the latest frame shown; one read uses
 * up one whole burst, whatever its length.
 */
#include "platform/headless.h"

namespace platform {

ScriptedBackend& ScriptedBackend::Push(Key k) {
  script_.push_back({k});
  return *this;
}

ScriptedBackend& ScriptedBackend::Type(std::string_view text) {
  for (char c : text) Push(keys::Char(c));
  return *this;
}

ScriptedBackend& ScriptedBackend::Burst(std::initializer_list<Key> keys) {
  // An empty burst is never queued, because a read takes the first key of the front entry without
  // checking that there is one.
  if (keys.size() > 0) script_.emplace_back(keys);
  return *this;
}

void ScriptedBackend::Record(const Frame& frame) {
  lastScreen_ = *frame.text;
  if (frame.graphics)
    lastGraphics_ = *frame.graphics;
  else
    lastGraphics_.reset();
}

Key ScriptedBackend::ReadKeyRaw(const Frame& frame) {
  Record(frame);
  if (script_.empty()) throw KeysExhausted();
  Key k = script_.front().front();
  script_.pop_front();  // the rest of a burst is discarded with it
  ++keysRead_;
  return k;
}

void ScriptedBackend::Present(const Frame& frame) {
  Record(frame);
}

}  // namespace platform
