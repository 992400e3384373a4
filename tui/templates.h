// The window templates every program builds its screen from: the colour
// names of the text screen, a framed window of one colour pair, an unframed
// area, the light grey on blue windows and pop-up menus of the box programs,
// and the title box all four programs open at start.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/windows.h"
#include "tui/menu.h"

namespace tui {

// Colours of the text screen.
inline constexpr uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kGrey = 7,
                         kLightRed = 12, kYellow = 14, kWhite = 15;

// A framed window whose frame has the colours of its inside.
constexpr platform::WindowTemplate Framed(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                                          uint8_t fg, uint8_t bg,
                                          std::string_view frame = platform::kSingleFrame,
                                          bool hidden = false) {
  return platform::WindowTemplate{.x1 = x1,
                                  .y1 = y1,
                                  .x2 = x2,
                                  .y2 = y2,
                                  .fg = fg,
                                  .bg = bg,
                                  .hidden = hidden,
                                  .framed = true,
                                  .frameChars = frame,
                                  .frameFg = fg,
                                  .frameBg = bg};
}

// A window without a frame.
constexpr platform::WindowTemplate Area(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                                        uint8_t fg, uint8_t bg, bool hidden = false) {
  return platform::WindowTemplate{
      .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .fg = fg, .bg = bg, .hidden = hidden};
}

// A light grey on blue window, single frame unless `framed` is false: most of
// a box program's screen.
constexpr platform::WindowTemplate GreyOnBlue(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                                              bool framed = true, bool hidden = false) {
  platform::WindowTemplate t = Framed(x1, y1, x2, y2, kGrey, kBlue, platform::kSingleFrame, hidden);
  t.framed = framed;
  return t;
}

// A black on cyan area of a miscellaneous-parameters window.
constexpr platform::WindowTemplate MiscArea(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  return Area(x1, y1, x2, y2, kBlack, kCyan);
}

// A box program's miscellaneous-parameters window: black on cyan in a
// double frame.
constexpr platform::WindowTemplate MiscWindow(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  return Framed(x1, y1, x2, y2, kBlack, kCyan, platform::kDoubleFrame);
}

// A light grey on blue pop-up menu with a single frame.
constexpr MenuDef PopUp(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                        std::string_view hotKeys, std::string_view title = "") {
  return MenuDef{.X1 = x1,
                 .Y1 = y1,
                 .X2 = x2,
                 .Y2 = y2,
                 .textColour = kGrey,
                 .background = kBlue,
                 .framed = true,
                 .frameChars = platform::kSingleFrame,
                 .frameColour = kGrey,
                 .frameBackground = kBlue,
                 .popUp = true,
                 .title = title,
                 .hotKeys = hotKeys};
}

// A permanent light grey on blue menu with a single frame that marks its
// current choice (a type menu).
constexpr MenuDef MarkedMenu(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                             std::string_view hotKeys) {
  MenuDef def = PopUp(x1, y1, x2, y2, hotKeys);
  def.popUp = false;
  def.markChoice = true;
  return def;
}

// The title box of every program: red on light grey, a yellow double frame.
inline constexpr platform::WindowTemplate kTitleBox = [] {
  platform::WindowTemplate t = Framed(10, 4, 69, 20, kRed, kGrey, platform::kDoubleFrame);
  t.frameFg = kYellow;
  return t;
}();

}  // namespace tui
