// Turning the bytes a terminal sends for key presses into PC keys. A pure
// state machine: bytes and the time they arrived go in, keys come out. It
// follows the grammar of the sequences (CSI with parameters and a final byte,
// SS3, the VT220 "~" codes, the Linux console's "ESC [ [ A"), so modifier
// parameters and unknown sequences are handled by rule: an unknown sequence
// (a terminal's reply, a mouse report, the 8-bit forms of CSI and SS3) is
// swallowed whole and never shows up as letters, and so is a bracketed paste,
// from ESC [ 200 ~ to ESC [ 201 ~: pasted text is not typed.
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace platform::terminal {

using Millis = std::chrono::milliseconds;

// Scan codes of the further PC keys a terminal can send. No program acts on
// them, but a PC keyboard delivers them too, so "any key" accepts them.
namespace scan {
inline constexpr uint8_t Backspace = 14;
inline constexpr uint8_t Tab = 15;
inline constexpr uint8_t PageUp = 73;
inline constexpr uint8_t PageDown = 81;
inline constexpr uint8_t Insert = 82;
inline constexpr uint8_t Delete = 83;
inline constexpr uint8_t F11 = 133;
inline constexpr uint8_t F12 = 134;
}  // namespace scan

struct InputEvent {
  enum class Kind : uint8_t {
    Key,        // a key press
    Interrupt,  // Ctrl-C: the user asks the program to end
    Suspend,    // Ctrl-Z: the user asks to suspend the program
  };
  Kind kind = Kind::Key;
  Key key{};
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class KeyDecoder {
 public:
  // How long an unfinished sequence may wait for its next byte. A lone Esc
  // key is an ESC byte with nothing after it for this long.
  static constexpr Millis kSequenceTimeout{50};
  // How long a bracketed paste may pause before its end is taken as lost
  // (keys typed after it count again).
  static constexpr Millis kPasteTimeout{500};

  // Takes bytes that arrived at time `now`.
  void Feed(std::string_view bytes, Millis now);
  // Ends an unfinished sequence whose time is up: a lone ESC becomes the Esc
  // key, any other fragment is dropped.
  void Tick(Millis now);
  // When Tick will end the unfinished sequence; nothing when none is under way.
  std::optional<Millis> Deadline() const;

  bool HasEvent() const { return head_ < events_.size(); }
  InputEvent Pop() {
    InputEvent e = events_[head_++];
    if (head_ == events_.size()) {
      events_.clear();
      head_ = 0;
    }
    return e;
  }
  // Tick, then the next event if there is one.
  std::optional<InputEvent> Next(Millis now);

  // Drops the keys decoded so far and the key whose sequence is still
  // arriving (keys typed ahead); interrupt and suspend requests stay, and so
  // do the keys `keep` says yes to.
  void DiscardKeys(bool (*keep)(const Key&) = nullptr);
  // Drops every event decoded so far, interrupt and suspend requests too, and
  // the key whose sequence is still arriving: bytes that were pasted.
  void DiscardEvents();
  // How many of the events not yet taken are characters: ordinary keys but
  // Esc (a key pressed alone sends at most one).
  size_t PendingCharacters() const;

 private:
  enum class State : uint8_t {
    Ground,
    Esc,
    Csi,
    CsiLinux,
    Ss3,
    String,
    StringEsc,
    Utf8,
    Mouse,  // the three bytes of an X10 mouse report
    Paste,  // inside a bracketed paste
  };
  static constexpr int kMaxParams = 4;

  void Step(uint8_t b);
  void Ground(uint8_t b);
  void StartCsi();
  void CsiByte(uint8_t b);
  void ParamByte(uint8_t b);  // a digit or ';' of a CSI parameter list
  void Ss3Byte(uint8_t b);
  // A byte of a bracketed paste, which may be one of its end marker.
  void PasteByte(uint8_t b);
  void Utf8Byte(uint8_t b);
  void DispatchCsi(uint8_t final);
  void DispatchSs3(uint8_t final);
  // Ends the sequence under way, delivering `key` unless it was typed ahead.
  void Finish(std::optional<Key> key);
  void Emit(InputEvent::Kind kind, Key key = {});

  State state_ = State::Ground;
  bool muted_ = false;  // the sequence under way was typed ahead
  Millis lastByte_{0};

  // CSI / SS3 parameters.
  std::array<int, kMaxParams> params_{};
  int paramCount_ = 0;
  bool privateMarker_ = false;
  bool intermediate_ = false;

  int mouseBytes_ = 0;   // still to come of a mouse report
  size_t pasteEnd_ = 0;  // bytes of the paste's end marker seen so far

  // A UTF-8 character under way.
  char32_t codePoint_ = 0;
  int utf8Needed_ = 0;
  char32_t utf8Min_ = 0;

  std::vector<InputEvent> events_;
  size_t head_ = 0;
};

}  // namespace platform::terminal
