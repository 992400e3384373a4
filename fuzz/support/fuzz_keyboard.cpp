#include "fuzz/support/fuzz_keyboard.h"

#include <array>
#include <string>

#include "fuzz/support/check.h"
#include "platform/terminal/key_decoder.h"
#include "tests/support/unconverted_number.h"

namespace fuzzing {

namespace {

namespace keys = platform::keys;
namespace tscan = platform::terminal::scan;
using platform::Key;

constexpr Key Extended(uint8_t scan) {
  return Key{0, scan};
}

// Keys other than printable characters, Enter and Esc first: control bytes
// and half of the upper bytes pick from these.
constexpr std::array<Key, 16> kSpecial{
    keys::Enter,
    keys::Esc,
    keys::Up,
    keys::Down,
    keys::Left,
    keys::Right,
    keys::Home,
    keys::End,
    keys::F1,
    Key{8, tscan::Backspace},
    Key{9, tscan::Tab},
    Extended(tscan::PageUp),
    Extended(tscan::Delete),
    keys::Enter,
    keys::Esc,
    Extended(platform::scan::F1 + 1),
};

// The closing keys that give a prompt which insists a value it takes: zeros
// make a field with a decimal point zero; a field too narrow for its point
// takes a 1 in its last place.
constexpr std::array<Key, 9> kZeros{keys::Home,      keys::Char('0'), keys::Char('0'),
                                    keys::Char('0'), keys::Char('0'), keys::Char('0'),
                                    keys::Char('0'), keys::Char('0'), keys::Enter};
constexpr std::array<Key, 8> kOne{keys::Home,      keys::Char('0'), keys::Char('0'),
                                  keys::Char('0'), keys::Char('0'), keys::Char('0'),
                                  keys::Char('1'), keys::Enter};

constexpr int kClosingKeys = 200;

}  // namespace

Key KeyOfByte(uint8_t b) {
  if (b == ' ') return keys::Space;
  if (b > ' ' && b < 0x7F) return keys::Char(static_cast<char>(b));
  if (b >= 0x80 && (b & 1) == 0) return Key{b, 0};  // a character of the code page's upper half
  return kSpecial[b % kSpecial.size()];
}

FuzzKeyboard::FuzzKeyboard(std::span<const uint8_t> keys)
    : keys_(keys),
      renderer_(platform::terminal::ColourMode::Ansi16),
      terminal_(platform::terminal::ColourMode::Ansi16) {}

void FuzzKeyboard::Check(const platform::Frame& frame) {
  if (frame.graphics != nullptr) {
    const platform::Framebuffer& fb = *frame.graphics;
    const int row =
        testing_support::UnconvertedNumberRow(fb.text.data(), fb.TextCols(), fb.TextRows());
    Require(row < 0, "graphics text row " + std::to_string(row) + " shows nan or inf");
    graphicsShown_ = true;
    return;
  }
  const platform::Screen& screen = *frame.text;
  const int row = testing_support::UnconvertedNumberRow(screen.cells.data(), platform::kScreenCols,
                                                        platform::kScreenRows);
  Require(row < 0, "screen row " + std::to_string(row) + " shows nan or inf");
  if (graphicsShown_) renderer_.Invalidate();  // as the terminal backend does after graphics
  graphicsShown_ = false;
  std::string out;
  renderer_.Render(screen, frame.blink, out);
  const std::string wrong = terminal_.Feed(out);
  Require(wrong.empty(), "renderer output: " + wrong);
  const std::string differs = terminal_.Compare(screen, frame.blink);
  Require(differs.empty(), "terminal after a frame: " + differs);

  if (machine_ == nullptr) return;
  const platform::WindowManager& wm = machine_->Windows();
  // Window ids only grow; a key opens a few windows at most.
  for (int id = 0; id <= highestWindow_ + 16; ++id) {
    if (!wm.IsOpen(id)) continue;
    if (id > highestWindow_) highestWindow_ = id;
    const auto g = wm.GetGeometry(id);
    Require(g.x1 >= 0 && g.y1 >= 0 && g.x2 < platform::kScreenCols &&
                g.y2 < platform::kScreenRows && g.x1 <= g.x2 && g.y1 <= g.y2,
            "window " + std::to_string(id) + " outside the screen");
  }
}

void FuzzKeyboard::Present(const platform::Frame& frame) {
  Check(frame);
}

Key FuzzKeyboard::ReadKeyRaw(const platform::Frame& frame) {
  Check(frame);
  ++keysRead_;
  if (next_ < keys_.size()) return KeyOfByte(keys_[next_++]);
  return ClosingKey(frame);
}

Key FuzzKeyboard::ClosingKey(const platform::Frame& frame) {
  if (!pending_.empty()) {
    const Key k = pending_.front();
    pending_ = pending_.subspan(1);
    return k;
  }
  Require(++closing_ <= kClosingKeys, "the program does not end on Esc, Q and values it takes");
  if (frame.graphics != nullptr) return keys::Char('q');  // leaves a graph, then the PICK box
  const int current = machine_ != nullptr ? machine_->Windows().Current() : -1;
  if (escFrom_ && *escFrom_ == current) {
    // Esc left the window where it was: a prompt that insists on a value.
    escFrom_.reset();
    if (++insisted_ % 2)
      pending_ = std::span<const Key>(kZeros);
    else
      pending_ = std::span<const Key>(kOne);
    const Key k = pending_.front();
    pending_ = pending_.subspan(1);
    return k;
  }
  escFrom_ = current;
  return keys::Esc;
}

}  // namespace fuzzing
