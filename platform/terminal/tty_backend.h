// The real terminal as the PC's screen and keyboard: raw mode and the
// alternate screen while a program runs, the terminal restored on every way
// out (normal end, exceptions, Ctrl-C, termination and crash signals), Ctrl-Z
// suspending with a full redraw on return, resizes redrawn.
#pragma once
#include <termios.h>

#include <array>
#include <bitset>
#include <csignal>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/backend.h"
#include "platform/options.h"
#include "platform/terminal/graphics_output.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"

namespace platform::terminal {

// Thrown out of ReadKeyRaw when Ctrl-C is typed: the program ends, with exit
// status 130 (as a shell reports an interrupted program). Not a
// std::exception, so that no handler in a program meant for its own errors
// stops it on the way to RunApp.
struct InterruptRequested {};

// Thrown when the terminal went away (end of input, a read error); likewise
// not a std::exception.
struct TerminalLost {
  const char* what() const { return "the terminal was closed"; }
};

struct TtyOptions {
  ColourMode colours = ColourMode::Ansi16;
  // NO_COLOR chose the display: graphs are drawn without colour codes.
  bool noColour = false;
  GraphicsMethod graphics = GraphicsMethod::Auto;
  bool insideMultiplexer = false;  // inside tmux or screen
};

// Colours from COLORTERM/TERM and the multiplexer from TMUX/STY/TERM.
TtyOptions TtyOptionsFromEnvironment(GraphicsMethod graphics, bool noColour);

// The escape sequences that set up and give back the terminal: the
// alternate screen, autowrap off, the cursor hidden, and pasted text
// bracketed (so the key decoder can drop it whole).
inline constexpr const char kEnterSequence[] =
    "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?2004h\x1b[0m\x1b[2J";
// CAN first: it ends any sequence a cut-short write left open.
inline constexpr const char kLeaveSequence[] =
    "\x18\x1b[?2026l\x1b[0m\x1b[?2004l\x1b[?25h\x1b[?7h\x1b[?1049l";

// The notice shown while the terminal is smaller than what is to be shown;
// the size it needs follows ("80 x 25."). Meanwhile keys are dropped, but
// for Q in a graph, so that the user can leave it.
inline constexpr const char kTooSmallNotice[] = "Please enlarge the terminal to ";

// Whether a backend holding the terminal handles `sig`: every signal whose
// default action ends the program (the terminal is given back, then the
// signal takes its default effect), and Ctrl-Z's SIGTSTP, SIGCONT and
// SIGWINCH. A signal that ends the program but was ignored when the backend
// started stays ignored, unless a fault raises it.
bool HandledWhileActive(int sig);

class TtyBackend : public Backend {
 public:
  // Takes over the terminal on `inFd` (keys) and `outFd` (screen). Only one
  // may be active at a time. Throws std::runtime_error when `inFd` is not a
  // terminal.
  TtyBackend(int inFd, int outFd, const TtyOptions& options);
  ~TtyBackend() override;
  TtyBackend(const TtyBackend&) = delete;
  TtyBackend& operator=(const TtyBackend&) = delete;

  Key ReadKeyRaw(const Frame& frame) override;
  void Present(const Frame& frame) override;

  // Gives the terminal back as it was found; further frames are not shown.
  void Restore();

  // How graphics frames are shown (settled by the first one) and what the
  // terminal is known to measure.
  GraphicsMethod Method() const { return method_; }
  TerminalGeometry Geometry() const { return {cols_, rows_, cellWidthPx_, cellHeightPx_}; }

 private:
  enum class Shown { Nothing, Text, Notice, Graphics };

  void Show(const Frame& frame);
  void ShowGraphics(const Framebuffer& fb);
  void ShowNotice(int needCols, int needRows);
  void ReadSize();
  // Whether a key typed while the last frame does not fit is dropped.
  bool Dropped(const Key& key) const;
  // Waits for input, a signal's wake-up or the decoder's deadline, and
  // handles what came; redraws `frame` when the terminal asks for it.
  void WaitOnce(const Frame& frame);
  void HandleWakeUps(const Frame& frame);
  // Reads whatever is already there without waiting; false when nothing.
  bool ReadAvailable();
  // Decodes bytes that arrived while a key was waited for: several
  // characters in one read are pasted text, dropped with whatever follows
  // them closely.
  void FeedWaited(std::string_view bytes);
  void Suspend();
  void DetectGraphics();
  void Write(const std::string& bytes);

  int inFd_, outFd_;
  TtyOptions options_;
  termios saved_{};
  termios raw_{};
  bool active_ = false;
  bool tooSmall_ = false;          // the last frame did not fit
  bool graphicsTooSmall_ = false;  // ... and it was a graph
  int wakeRead_ = -1, wakeWrite_ = -1;
  // The handlers found, given back at the end, for the signals handled.
  std::array<struct sigaction, NSIG> previous_{};
  std::bitset<NSIG> installed_;

  KeyDecoder decoder_;
  Millis pasteQuietFrom_{0};  // bytes before this time belong to a paste
  ScreenRenderer renderer_;
  std::string out_;

  int cols_ = kScreenCols, rows_ = kScreenRows;
  int cellWidthPx_ = 0, cellHeightPx_ = 0;
  Shown shown_ = Shown::Nothing;
  std::string shownNotice_;
  bool graphicsDetected_ = false;
  GraphicsMethod method_ = GraphicsMethod::Text;
  TerminalGeometry shownGeometry_{};
  Framebuffer shownGraphics_{};
};

}  // namespace platform::terminal
