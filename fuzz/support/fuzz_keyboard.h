// The keyboard and screen of a whole program under the fuzzer: each input
// byte is one key (a table gives every byte a key a terminal can send), and
// before every key and at every frame shown without one the screen is
// checked: no number printed without a conversion check, every window inside
// the screen, and the renderer's bytes for the frame only its own sequences
// and printable glyphs, showing exactly that screen. When the input's keys
// are used up, closing keys lead the program to its end (Esc, Q in a graph,
// a value where a prompt insists on one); a program that does not end then
// breaks the property.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzz/support/terminal_check.h"
#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/terminal/renderer.h"

namespace fuzzing {

// The key of one input byte.
platform::Key KeyOfByte(uint8_t b);

class FuzzKeyboard : public platform::Backend {
 public:
  explicit FuzzKeyboard(std::span<const uint8_t> keys);

  // The machine whose windows are checked; set once it stands.
  void Attach(const platform::Machine& machine) { machine_ = &machine; }

  platform::Key ReadKeyRaw(const platform::Frame& frame) override;
  void Present(const platform::Frame& frame) override;

  size_t KeysRead() const { return keysRead_; }

 private:
  void Check(const platform::Frame& frame);
  platform::Key ClosingKey(const platform::Frame& frame);

  std::span<const uint8_t> keys_;
  size_t next_ = 0;
  size_t keysRead_ = 0;
  const platform::Machine* machine_ = nullptr;
  platform::terminal::ScreenRenderer renderer_;
  TerminalModel terminal_;
  bool graphicsShown_ = false;
  int highestWindow_ = 0;
  // The closing keys.
  int closing_ = 0;
  int insisted_ = 0;
  std::optional<int> escFrom_;
  std::span<const platform::Key> pending_;
};

}  // namespace fuzzing
