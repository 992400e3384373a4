// The headless backend: keys from a script, frames kept in memory.
#pragma once
#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform {

// Thrown when a program asks for a key after the script has run out, so a
// test that drives a program in-process ends it there.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("scripted keys exhausted") {}
};

class ScriptedBackend : public Backend {
 public:
  // One key, read on its own.
  ScriptedBackend& Push(Key k);
  // Each character of `text` as its own ordinary key.
  ScriptedBackend& Type(std::string_view text);
  // Keys typed together while the program was busy: the next read sees the
  // first and the rest are discarded with it.
  ScriptedBackend& Burst(std::initializer_list<Key> keys);

  Key ReadKeyRaw(const Frame& frame) override;
  void Present(const Frame& frame) override;

  size_t Pending() const { return script_.size(); }
  size_t KeysRead() const { return keysRead_; }
  // The last frame shown (copied), and whether it was a graphics frame.
  const Screen& LastScreen() const { return lastScreen_; }
  const std::optional<Framebuffer>& LastGraphics() const { return lastGraphics_; }

 private:
  void Record(const Frame& frame);
  std::deque<std::vector<Key>> script_;
  Screen lastScreen_{};
  std::optional<Framebuffer> lastGraphics_;
  size_t keysRead_ = 0;
};

}  // namespace platform
