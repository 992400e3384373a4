// A key as the PC keyboard service reports it: an ordinary character code, or
// an extended key (character 0) identified by its scan code.
#pragma once
#include <cstdint>

namespace platform {

struct Key {
  uint8_t ch = 0;    // character code 1..255; 0 for an extended key
  uint8_t scan = 0;  // scan code; what identifies an extended key

  bool Ordinary() const { return ch != 0; }
  // The ReadKey view: the character for an ordinary key, else the scan code.
  uint8_t Code() const { return ch != 0 ? ch : scan; }
  friend bool operator==(const Key&, const Key&) = default;
};

namespace scan {
inline constexpr uint8_t F1 = 59;
inline constexpr uint8_t Home = 71;
inline constexpr uint8_t Up = 72;
inline constexpr uint8_t Left = 75;
inline constexpr uint8_t Right = 77;
inline constexpr uint8_t End = 79;
inline constexpr uint8_t Down = 80;
}  // namespace scan

namespace keys {
inline constexpr Key Enter{13, 28};
inline constexpr Key Esc{27, 1};
inline constexpr Key Space{32, 57};
inline constexpr Key F1{0, scan::F1};
inline constexpr Key Home{0, scan::Home};
inline constexpr Key Up{0, scan::Up};
inline constexpr Key Left{0, scan::Left};
inline constexpr Key Right{0, scan::Right};
inline constexpr Key End{0, scan::End};
inline constexpr Key Down{0, scan::Down};
// An ordinary key for a character (the scan code is not needed by any caller).
constexpr Key Char(char c) {
  return Key{static_cast<uint8_t>(c), 0};
}
}  // namespace keys

}  // namespace platform
