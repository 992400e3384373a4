// The key decoder: any bytes give the same events whether they arrive at
// once, one by one, or in pieces of any size each within the sequence
// timeout of the last, and every key is one that a PC keyboard has.
//
// Input: a byte choosing the piece size, then the bytes a terminal sends.
#include "platform/terminal/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/check.h"

namespace {

using platform::Key;
using platform::terminal::InputEvent;
using platform::terminal::KeyDecoder;
using platform::terminal::Millis;
namespace tscan = platform::terminal::scan;

// The keys a terminal can deliver: characters (ASCII printable or the upper
// half of the code page), the control keys, and the extended keys the
// decoder knows.
bool KeyExists(Key k) {
  namespace keys = platform::keys;
  if (k == keys::Enter || k == keys::Esc || k == keys::Space) return true;
  if (k == Key{8, tscan::Backspace} || k == Key{9, tscan::Tab}) return true;
  if (k.scan == 0) return (k.ch >= 0x21 && k.ch < 0x7F) || k.ch >= 0x80;
  if (k.ch != 0) return false;
  const uint8_t s = k.scan;
  return (s >= platform::scan::F1 && s < platform::scan::F1 + 10) || s == tscan::F11 ||
         s == tscan::F12 || s == platform::scan::Home || s == platform::scan::Up ||
         s == platform::scan::Left || s == platform::scan::Right || s == platform::scan::End ||
         s == platform::scan::Down || s == tscan::PageUp || s == tscan::PageDown ||
         s == tscan::Insert || s == tscan::Delete;
}

// Feeds `bytes` in pieces of `piece` bytes, each `gap` after the one before,
// and ends the last sequence (or bracketed paste) once its time is up.
std::vector<InputEvent> Decode(std::string_view bytes, size_t piece, Millis gap) {
  KeyDecoder d;
  std::vector<InputEvent> events;
  Millis now{0};
  for (size_t at = 0; at < bytes.size(); at += piece) {
    d.Feed(bytes.substr(at, piece), now);
    while (d.HasEvent()) events.push_back(d.Pop());
    now += gap;
  }
  now += KeyDecoder::kSequenceTimeout + Millis(1);
  d.Tick(now);
  if (const auto deadline = d.Deadline()) {
    fuzzing::Require(*deadline - now < KeyDecoder::kPasteTimeout,
                     "a wait longer than a paste's pause");
    d.Tick(*deadline);
  }
  while (d.HasEvent()) events.push_back(d.Pop());
  fuzzing::Require(!d.Deadline().has_value(), "a sequence still under way after its time");
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 8;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<InputEvent> whole = Decode(bytes, bytes.size() + 1, Millis(0));
  for (const InputEvent& e : whole) {
    if (e.kind == InputEvent::Kind::Key)
      fuzzing::Require(KeyExists(e.key), "a key no terminal sends: " + std::to_string(e.key.ch) +
                                             "/" + std::to_string(e.key.scan));
    else
      fuzzing::Require(e.key == Key{}, "an interrupt or suspend carrying a key");
  }
  fuzzing::Require(Decode(bytes, 1, Millis(0)) == whole, "byte by byte gives other events");
  fuzzing::Require(Decode(bytes, piece, Millis(0)) == whole, "in pieces gives other events");
  const Millis withinTimeout = KeyDecoder::kSequenceTimeout - Millis(1);
  fuzzing::Require(Decode(bytes, piece, withinTimeout) == whole,
                   "pieces within the timeout give other events");
  return 0;
}
