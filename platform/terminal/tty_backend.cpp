#include "platform/terminal/tty_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/signals.h"
#include "platform/terminal/braille.h"
#include "platform/terminal/terminal_query.h"

namespace platform::terminal {

namespace {

// What a signal handler needs to give the terminal back or to wake the key
// loop. Signal handlers can reach no object, so this is the one piece of
// state at namespace scope; it is filled before the handlers are installed
// and only read by them.
struct SignalContext {
  volatile sig_atomic_t active = 0;  // a backend holds the terminal
  int ttyFd = -1;                    // where termios is set
  int outFd = -1;                    // where the sequences go
  int wakeFd = -1;                   // the self-pipe's writing end
  termios saved{};
  termios raw{};
};
SignalContext g_signal;

// Async-signal-safe: write(2) in a loop.
void WriteRaw(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void RestoreFromSignal() {
  if (!g_signal.active) return;
  WriteRaw(g_signal.outFd, kLeaveSequence, sizeof(kLeaveSequence) - 1);
  ::tcsetattr(g_signal.ttyFd, TCSANOW, &g_signal.saved);
}

void SetDisposition(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
}

// Every signal that ends the program: the terminal back, then the signal's
// own default effect (the signal stays blocked until the handler returns),
// so the exit status is the signal's.
void OnFatalSignal(int sig) {
  int savedErrno = errno;
  RestoreFromSignal();
  g_signal.active = 0;
  SetDisposition(sig, SIG_DFL);
  ::raise(sig);
  errno = savedErrno;
}

void OnSuspendSignal(int) {
  int savedErrno = errno;
  const bool wasActive = g_signal.active != 0;
  RestoreFromSignal();
  SetDisposition(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  SetDisposition(SIGTSTP, OnSuspendSignal);
  if (wasActive && g_signal.active) {
    ::tcsetattr(g_signal.ttyFd, TCSANOW, &g_signal.raw);
    WriteRaw(g_signal.outFd, kEnterSequence, sizeof(kEnterSequence) - 1);
    const char c = 'C';  // continued: redraw everything
    (void)!::write(g_signal.wakeFd, &c, 1);
  }
  errno = savedErrno;
}

void OnResizeSignal(int) {
  int savedErrno = errno;
  const char c = 'W';
  (void)!::write(g_signal.wakeFd, &c, 1);
  errno = savedErrno;
}

// Continued after a stop we did not see coming (SIGSTOP): draw everything
// again, the screen may have been used meanwhile.
void OnContinueSignal(int) {
  int savedErrno = errno;
  const char c = 'C';
  if (g_signal.active) (void)!::write(g_signal.wakeFd, &c, 1);
  errno = savedErrno;
}

Millis Now() {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

int MillisUntil(Millis deadline) {
  Millis left = deadline - Now();
  if (left.count() <= 0) return 0;
  return left.count() > 1000 ? 1000 : static_cast<int>(left.count());
}

}  // namespace

bool HandledWhileActive(int sig) {
  return EndsProgramByDefault(sig) || sig == SIGTSTP || sig == SIGCONT || sig == SIGWINCH;
}

TtyOptions TtyOptionsFromEnvironment(GraphicsMethod graphics, bool noColour) {
  TtyOptions o;
  o.colours = ColourModeFor(std::getenv("COLORTERM"), std::getenv("TERM"));
  o.noColour = noColour;
  o.graphics = graphics;
  o.insideMultiplexer =
      InsideMultiplexer(std::getenv("TMUX"), std::getenv("STY"), std::getenv("TERM"));
  return o;
}

TtyBackend::TtyBackend(int inFd, int outFd, const TtyOptions& options)
    : inFd_(inFd), outFd_(outFd), options_(options), renderer_(options.colours) {
  if (g_signal.active) throw std::logic_error("the terminal is already in use");
  if (::tcgetattr(inFd_, &saved_) != 0) throw std::runtime_error("input is not a terminal");
  int pipeFds[2];
  if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error("cannot create a pipe");
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];

  raw_ = saved_;
  raw_.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw_.c_cflag |= CS8;
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;

  g_signal.ttyFd = inFd_;
  g_signal.outFd = outFd_;
  g_signal.wakeFd = wakeWrite_;
  g_signal.saved = saved_;
  g_signal.raw = raw_;

  // Handlers first, so no signal can leave the terminal raw.
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!HandledWhileActive(sig)) continue;
    struct sigaction found;
    if (::sigaction(sig, nullptr, &found) != 0) continue;  // reserved by the C library
    // What the program was started to ignore (nohup's SIGHUP, say) it ignores.
    if (found.sa_handler == SIG_IGN && EndsProgramByDefault(sig) && !RaisedByFault(sig)) continue;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = sig == SIGTSTP    ? OnSuspendSignal
                    : sig == SIGWINCH ? OnResizeSignal
                    : sig == SIGCONT  ? OnContinueSignal
                                      : OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    // Whatever else the program waits in goes on after these two.
    sa.sa_flags = sig == SIGWINCH || sig == SIGCONT ? SA_RESTART : 0;
    if (::sigaction(sig, &sa, &previous_[static_cast<size_t>(sig)]) == 0)
      installed_.set(static_cast<size_t>(sig));
  }
  g_signal.active = 1;
  active_ = true;
  ::tcsetattr(inFd_, TCSAFLUSH, &raw_);
  Write(kEnterSequence);
  ReadSize();
}

TtyBackend::~TtyBackend() {
  Restore();
  for (size_t sig = 1; sig < installed_.size(); ++sig)
    if (installed_.test(sig)) ::sigaction(static_cast<int>(sig), &previous_[sig], nullptr);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

void TtyBackend::Restore() {
  if (!active_) return;
  if (shown_ == Shown::Graphics && method_ == GraphicsMethod::Kitty) Write("\x1b_Ga=d,d=A\x1b\\");
  g_signal.active = 0;
  Write(kLeaveSequence);
  ::tcsetattr(inFd_, TCSAFLUSH, &saved_);
  active_ = false;
}

void TtyBackend::Write(const std::string& bytes) {
  WriteRaw(outFd_, bytes.data(), bytes.size());
}

void TtyBackend::ReadSize() {
  winsize ws{};
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) != 0 && ::ioctl(inFd_, TIOCGWINSZ, &ws) != 0) return;
  if (ws.ws_col == 0 || ws.ws_row == 0) return;  // size unknown: assume it fits
  cols_ = ws.ws_col;
  rows_ = ws.ws_row;
  if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    cellWidthPx_ = ws.ws_xpixel / ws.ws_col;
    cellHeightPx_ = ws.ws_ypixel / ws.ws_row;
  }
}

void TtyBackend::Present(const Frame& frame) {
  if (!active_) return;
  HandleWakeUps(frame);
  Show(frame);
}

void TtyBackend::Show(const Frame& frame) {
  if (!active_) return;
  tooSmall_ = cols_ < kScreenCols || rows_ < kScreenRows;
  graphicsTooSmall_ = tooSmall_ && frame.graphics != nullptr;
  if (tooSmall_) {
    ShowNotice(kScreenCols, kScreenRows);
    return;
  }
  if (frame.graphics != nullptr) {
    ShowGraphics(*frame.graphics);
    return;
  }
  out_.clear();
  if (shown_ != Shown::Text) {
    if (shown_ == Shown::Graphics && method_ == GraphicsMethod::Kitty)
      out_ += "\x1b_Ga=d,d=A\x1b\\";
    renderer_.Invalidate();
  }
  renderer_.Render(frame.text ? *frame.text : Screen{}, frame.blink, out_);
  shown_ = Shown::Text;
  if (!out_.empty()) Write(out_);
}

void TtyBackend::ShowNotice(int needCols, int needRows) {
  std::string notice = std::string(kTooSmallNotice) + std::to_string(needCols) + " x " +
                       std::to_string(needRows) + ".";
  if (notice.size() > static_cast<size_t>(cols_)) notice.resize(static_cast<size_t>(cols_));
  if (shown_ == Shown::Notice && notice == shownNotice_) return;
  Write("\x1b[0m\x1b[?25l\x1b[2J\x1b[H" + notice);
  shown_ = Shown::Notice;
  shownNotice_ = notice;
}

namespace {

bool IsQuitKey(const Key& key) {
  return key.ch == 'q' || key.ch == 'Q';
}

}  // namespace

bool TtyBackend::Dropped(const Key& key) const {
  return tooSmall_ && !(graphicsTooSmall_ && IsQuitKey(key));
}

void TtyBackend::ShowGraphics(const Framebuffer& fb) {
  if (!graphicsDetected_) DetectGraphics();
  TerminalGeometry geometry{cols_, rows_, cellWidthPx_, cellHeightPx_};
  if (!GraphicsFits(fb, method_, geometry)) {
    tooSmall_ = graphicsTooSmall_ = true;
    const TerminalSize need = GraphicsSizeNeeded(fb, method_);
    ShowNotice(need.cols, need.rows);
    return;
  }
  if (shown_ == Shown::Graphics && fb.width == shownGraphics_.width &&
      fb.height == shownGraphics_.height && fb.pixels == shownGraphics_.pixels &&
      geometry.cols == shownGeometry_.cols && geometry.rows == shownGeometry_.rows)
    return;  // already on the screen as it is
  std::string out = "\x1b[?2026h\x1b[0m\x1b[?25l";
  if (method_ == GraphicsMethod::Kitty) out += "\x1b_Ga=d,d=A\x1b\\";
  out += "\x1b[2J\x1b[H";
  out += RenderGraphicsFrame(
      fb, method_, geometry,
      options_.noColour ? std::nullopt : std::optional<ColourMode>(options_.colours));
  out += "\x1b[?2026l";
  Write(out);
  shownGraphics_ = fb;
  shownGeometry_ = geometry;
  shown_ = Shown::Graphics;
}

void TtyBackend::DetectGraphics() {
  graphicsDetected_ = true;
  GraphicsMethod wanted = options_.graphics;
  if (wanted == GraphicsMethod::Text || wanted == GraphicsMethod::None ||
      (wanted == GraphicsMethod::Auto && options_.insideMultiplexer)) {
    method_ = GraphicsMethod::Text;
    return;
  }
  // Ask, and wait a short while for the device attributes, which every
  // terminal sends last. Keys typed meanwhile are typed ahead: dropped.
  Write(std::string(kCapabilityQueries));
  std::string replies;
  const Millis deadline = Now() + Millis(300);
  TerminalReplies parsed;
  while (!parsed.deviceAttributes) {
    int wait = MillisUntil(deadline);
    if (wait <= 0) break;
    pollfd fd{inFd_, POLLIN, 0};
    int r = ::poll(&fd, 1, wait);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[512];
    ssize_t n = ::read(inFd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    replies.append(buf, static_cast<size_t>(n));
    if (replies.size() > 65536) break;
    parsed = ParseTerminalReplies(replies);
  }
  parsed = ParseTerminalReplies(replies);
  if (cellWidthPx_ == 0 || cellHeightPx_ == 0) {
    cellWidthPx_ = parsed.cellWidthPx;
    cellHeightPx_ = parsed.cellHeightPx;
  }
  method_ = wanted == GraphicsMethod::Auto ? ChooseGraphicsMethod(parsed, false) : wanted;
}

void TtyBackend::HandleWakeUps(const Frame& frame) {
  char buf[64];
  bool resized = false, resumed = false;
  for (;;) {
    ssize_t n = ::read(wakeRead_, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'W') resized = true;
      if (buf[i] == 'C') resumed = true;
    }
  }
  if (!resized && !resumed) return;
  ReadSize();  // after a resume the size may have changed too
  // Either way the terminal's contents are not what we last sent.
  shown_ = Shown::Nothing;
  Write("\x1b[0m\x1b[2J");
  Show(frame);
}

bool TtyBackend::ReadAvailable() {
  bool any = false;
  for (;;) {
    pollfd fd{inFd_, POLLIN, 0};
    int r = ::poll(&fd, 1, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return any;
    char buf[4096];
    ssize_t n = ::read(inFd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return any;
    decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)), Now());
    any = true;
  }
}

void TtyBackend::FeedWaited(std::string_view bytes) {
  const Millis now = Now();
  decoder_.Feed(bytes, now);
  // A key pressed sends at most one character, and a person cannot type two
  // so close that they come in one read; a paste's pieces follow each other
  // within the decoder's timing window.
  if (now < pasteQuietFrom_ || decoder_.PendingCharacters() >= 2) {
    decoder_.DiscardEvents();
    pasteQuietFrom_ = now + KeyDecoder::kSequenceTimeout;
  }
}

void TtyBackend::WaitOnce(const Frame& frame) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  std::optional<Millis> deadline = decoder_.Deadline();
  int timeout = deadline ? MillisUntil(*deadline) : -1;
  int r = ::poll(fds, 2, timeout);
  if (r < 0) {
    if (errno == EINTR) return;
    throw TerminalLost();
  }
  if (fds[1].revents & POLLIN) HandleWakeUps(frame);
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buf[4096];
    ssize_t n = ::read(inFd_, buf, sizeof buf);
    if (n > 0) {
      FeedWaited(std::string_view(buf, static_cast<size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      throw TerminalLost();
    }
  }
  decoder_.Tick(Now());
  // Keys typed while nothing could be seen are dropped as they arrive, so a
  // resize handled later cannot make them count (Ctrl-C and Ctrl-Z stay).
  if (tooSmall_) decoder_.DiscardKeys(graphicsTooSmall_ ? IsQuitKey : nullptr);
}

void TtyBackend::Suspend() {
  // Ctrl-Z typed in raw mode: act as the terminal would have, by stopping
  // the foreground job; the SIGTSTP handler gives the terminal back and
  // takes it again on return.
  ::kill(0, SIGTSTP);
}

Key TtyBackend::ReadKeyRaw(const Frame& frame) {
  if (!active_) throw TerminalLost();
  // Keys typed while the program was busy: the first of them is the key
  // read, as a PC's keyboard buffer gives it (the rest are discarded below).
  // Only what arrives from here on is judged as typed or pasted; the rest of
  // a paste still arriving is dropped.
  if (ReadAvailable() && Now() < pasteQuietFrom_) decoder_.DiscardEvents();
  HandleWakeUps(frame);
  Show(frame);
  for (;;) {
    while (decoder_.HasEvent()) {
      InputEvent e = decoder_.Pop();
      if (e.kind == InputEvent::Kind::Interrupt) throw InterruptRequested();
      if (e.kind == InputEvent::Kind::Suspend) {
        Suspend();
        HandleWakeUps(frame);
        continue;
      }
      if (Dropped(e.key)) continue;  // nobody can see what the key would do
      // One key read: whatever else was typed meanwhile is discarded.
      ReadAvailable();
      decoder_.DiscardKeys();
      for (size_t guard = 0; decoder_.HasEvent() && guard < 1024; ++guard) {
        InputEvent rest = decoder_.Pop();
        if (rest.kind == InputEvent::Kind::Interrupt) throw InterruptRequested();
        // A suspend typed ahead takes effect at once, before the key acts.
        if (rest.kind == InputEvent::Kind::Suspend) Suspend();
      }
      return e.key;
    }
    WaitOnce(frame);
  }
}

}  // namespace platform::terminal
