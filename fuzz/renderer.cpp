// The screen renderer: whatever the screen holds (any character, attribute
// and cursor, changed cell by cell between frames, with blinking switched
// on and off and the terminal's contents lost now and then), the bytes sent
// are only the renderer's own sequences and printable characters, and after
// every frame the terminal shows exactly the screen.
//
// Input: a colour-mode byte, then edits of five bytes each: flags, the cell
// (two bytes), its character and its attribute. Flag bit 0 renders a frame
// after the edit, bit 1 switches blinking, bit 2 loses the terminal's
// contents, bit 3 places the cursor at (character, attribute) taken as
// signed numbers (so off the screen too), bit 4 switches it on or off.
#include "platform/terminal/renderer.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/check.h"
#include "fuzz/support/terminal_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::terminal::ColourMode;
  if (size == 0) return 0;
  static constexpr ColourMode kModes[] = {ColourMode::TrueColour, ColourMode::Cube256,
                                          ColourMode::Ansi16};
  const ColourMode mode = kModes[data[0] % 3];
  platform::terminal::ScreenRenderer renderer(mode);
  fuzzing::TerminalModel terminal(mode);
  platform::Screen screen;
  bool blink = (data[0] & 0x10) != 0;
  std::string out;
  auto frame = [&] {
    out.clear();
    renderer.Render(screen, blink, out);
    const std::string wrong = terminal.Feed(out);
    fuzzing::Require(wrong.empty(), "renderer output: " + wrong);
    const std::string differs = terminal.Compare(screen, blink);
    fuzzing::Require(differs.empty(), "terminal after a frame: " + differs);
  };
  frame();
  for (size_t i = 1; i + 5 <= size; i += 5) {
    const uint8_t flags = data[i];
    const size_t cell = (data[i + 1] | (data[i + 2] << 8)) % screen.cells.size();
    screen.cells[cell] = platform::Cell{data[i + 3], data[i + 4]};
    if (flags & 0x02) blink = !blink;
    if (flags & 0x04) renderer.Invalidate();
    if (flags & 0x08) {
      screen.cursorCol = static_cast<int8_t>(data[i + 3]);
      screen.cursorRow = static_cast<int8_t>(data[i + 4]);
    }
    if (flags & 0x10) screen.cursorVisible = !screen.cursorVisible;
    if (flags & 0x01) frame();
  }
  frame();
  return 0;
}
