// A strict model of the terminal on the far side of the screen renderer. It
// reads the renderer's output and accepts only the renderer's own control
// sequences (synchronized update, autowrap off, colours reset, clear, cursor
// position inside the screen, cursor shown or hidden, the colour form of the
// mode in use) and printable UTF-8 characters; any other control character
// or escape sequence is a fault. It keeps what each cell shows, so after a
// frame the terminal can be compared with the screen the frame was for.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "platform/terminal/renderer.h"

namespace fuzzing {

class TerminalModel {
 public:
  explicit TerminalModel(platform::terminal::ColourMode mode);

  // Reads one frame's bytes; "" when they are all allowed, else what is wrong.
  std::string Feed(std::string_view bytes);
  // "" when the terminal shows `screen` as it should (every glyph, its
  // colours, the cursor), else the first difference.
  std::string Compare(const platform::Screen& screen, bool blink) const;

 private:
  // A cell's colours in the terms of the mode: the blink flag, and the
  // foreground and background as the sequence named them.
  struct Colours {
    bool blinking = false;
    int fg = -1, bg = -1;
    friend bool operator==(const Colours&, const Colours&) = default;
  };
  struct Shown {
    char32_t glyph = U' ';
    Colours colours;
    bool known = false;  // drawn since the last clear
  };

  std::string Csi(std::string_view params, char final);
  std::string Sgr(std::string_view params);
  Colours Expected(uint8_t attr, bool blink) const;
  int ColourCode(int dosColour) const;

  platform::terminal::ColourMode mode_;
  std::array<Colours, 512> expected_{};  // by attribute, + 256 when bit 7 blinks
  std::array<Shown, platform::kScreenCols * platform::kScreenRows> cells_{};
  Colours pen_;
  bool penKnown_ = false;
  int col_ = -1, row_ = -1;  // -1: unknown
  bool cursorShown_ = false;
  bool inSync_ = false;
};

}  // namespace fuzzing
