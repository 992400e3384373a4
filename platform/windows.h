// The text-window facility: framed windows over the 80 x 25 screen.
//
// Every window owns a buffer of its whole rectangle (frame included), so a
// window can be written while hidden or covered, and whatever a window covers
// looks unchanged when it goes: the screen is the visible windows composed in
// z-order over a black background.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace platform {

// The programs' two frame sets, as UTF-8: top-left, top, top-right, left,
// right, bottom-left, bottom, bottom-right.
inline constexpr std::string_view kSingleFrame = "┌─┐││└─┘";
inline constexpr std::string_view kDoubleFrame = "╔═╗║║╚═╝";

struct WindowTemplate {
  uint16_t x1 = 0, y1 = 0, x2 = 79, y2 = 24;  // frame corners, 0-based screen cells
  uint8_t fg = 7, bg = 0;                     // colours of the inside
  bool cursor = false;                        // cursor shown while the window is current
  bool wrap = false;                          // text wraps at the right edge
  bool hidden = false;                        // created hidden, shown when raised
  bool framed = false;
  std::string_view frameChars = kSingleFrame;  // eight characters, UTF-8
  uint8_t frameFg = 7, frameBg = 0;
};

enum class TitlePlace { UpperCentre, LowerCentre, LowerRight };

using WindowId = int;
inline constexpr WindowId kNoWindow = -1;

class WindowManager {
 public:
  // The full screen, unframed, light grey on black; the output window until
  // another is opened. It lies under every other window and cannot be closed.
  WindowManager();

  // On a monochrome display every template's colours become light grey on
  // black (text and frame) when a window is opened.
  void SetMonochrome(bool mono) { monochrome_ = mono; }
  bool Monochrome() const { return monochrome_; }

  WindowId FullScreen() const { return 0; }

  // Opens a window (shown on top, unless the template says hidden) and makes
  // it the current output window. Corners are limited to the screen.
  WindowId Open(const WindowTemplate& t);
  // Closes a window; if it was current, the full screen becomes current.
  void Close(WindowId w);
  bool IsOpen(WindowId w) const { return windows_.count(w) != 0; }

  void SetCurrent(WindowId w);
  WindowId Current() const { return current_; }
  // The window on top of all others (visible or not, the last raised one).
  WindowId Top() const;

  void Raise(WindowId w);  // puts on top and shows
  void Hide(WindowId w);
  // Hides every window but the full screen.
  void HideAll();
  bool Visible(WindowId w) const;
  // Changes the frame corners, keeping the inside's text at its position from
  // the top-left; uncovered cells are cleared in the window's colours.
  void Move(WindowId w, int x1, int y1, int x2, int y2);
  void SetTitle(WindowId w, std::string_view utf8, TitlePlace place);

  // Corners and inner size of a window (the text area).
  struct Geometry {
    int x1, y1, x2, y2;  // frame corners
    int innerCols, innerRows;
  };
  Geometry GetGeometry(WindowId w) const;

  // The operations below act on the current output window. Positions are
  // 1-based inside the frame; writing never goes past the right edge unless
  // the window wraps.
  void Clear();
  void ClearEol();
  void GotoXY(int col, int row);
  int WhereX() const;
  int WhereY() const;
  void CursorOn();
  void CursorOff();
  void SetFg(uint8_t colour);
  void SetBg(uint8_t colour);
  uint8_t Fg() const;
  uint8_t Bg() const;
  void Write(std::string_view utf8);
  void WriteCp437(std::string_view bytes);  // raw code page 437 bytes
  void WriteChar(uint8_t cp437);
  void WriteCard(unsigned value, int width);  // right-aligned in width
  void WriteLn();
  void WriteAt(int col, int row, std::string_view utf8);

  // The screen as it looks now: visible windows in z-order, and the hardware
  // cursor at the current window's cursor when that window has it on.
  Screen Compose() const;

 private:
  struct Window {
    int x1, y1, x2, y2;
    bool framed;
    std::string frame;  // eight code page 437 bytes
    uint8_t fg, bg, frameFg, frameBg;
    bool cursorOn, wrap, visible;
    std::string title;  // code page 437
    TitlePlace titlePlace = TitlePlace::UpperCentre;
    int curX = 1, curY = 1;   // 1-based cursor inside
    std::vector<Cell> cells;  // (x2-x1+1) * (y2-y1+1), frame included
    int Cols() const { return x2 - x1 + 1; }
    int Rows() const { return y2 - y1 + 1; }
    int InnerLeft() const { return framed ? 1 : 0; }  // offsets in the buffer
    int InnerTop() const { return framed ? 1 : 0; }
    int InnerCols() const { return framed ? Cols() - 2 : Cols(); }
    int InnerRows() const { return framed ? Rows() - 2 : Rows(); }
    Cell& At(int bx, int by) { return cells[by * Cols() + bx]; }
  };

  Window& Cur();
  const Window& Cur() const;
  Window& Get(WindowId w);
  const Window& Get(WindowId w) const;
  void DrawFrame(Window& w);
  void PutChar(Window& w, uint8_t ch);
  void ScrollUp(Window& w);

  std::map<WindowId, Window> windows_;
  std::vector<WindowId> zorder_;  // bottom first
  WindowId current_ = 0;
  WindowId next_ = 1;
  bool monochrome_ = false;
};

}  // namespace platform
