/*
 * Runs a real pseudo-terminal for tests, with one thread draining the master side into a raw byte
 * log and an emulated screen. Tests write keys to the master and use the slave as the program's
 * terminal, while the waits poll either the slave's input queue or the emulated screen. The log,
 * the screen and the pending reply are shared with the reader thread, so mutex_ guards them.
 */
#include "pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace termtest {

namespace {
constexpr auto kPatience = std::chrono::seconds(10);
}

PtyTerminal::PtyTerminal(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0)
    throw std::runtime_error("openpty failed");
  // Started last, because the loop uses master_ from its first pass.
  reader_ = std::thread([this] { ReadLoop(); });
}

PtyTerminal::~PtyTerminal() {
  // The thread must have ended before the descriptors close, or it could poll a closed or reused
  // one.
  stop_ = true;
  reader_.join();
  ::close(slave_);
  ::close(master_);
}

void PtyTerminal::ReadLoop() {
  char buf[4096];
  while (!stop_) {
    pollfd fd{master_, POLLIN, 0};
    // The 20 ms limit lets the loop notice stop_ even when no output comes.
    if (::poll(&fd, 1, 20) <= 0) continue;
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    output_.append(buf, static_cast<size_t>(n));
    screen_.Feed(std::string_view(buf, static_cast<size_t>(n)));
    if (!reply_.empty()) {
      size_t at = output_.find("\x1b[c", scanned_);
      if (at != std::string::npos) {
        (void)!::write(master_, reply_.data(), reply_.size());
        reply_.clear();
      }
      // Steps back three bytes so a request split between reads is still found: with ESC [ ending
      // at size 10, the search resumes at 7 and matches at 8 once the c arrives.
      scanned_ = output_.size() > 3 ? output_.size() - 3 : 0;
    }
  }
}

void PtyTerminal::Type(std::string_view bytes) {
  (void)!::write(master_, bytes.data(), bytes.size());
}

bool PtyTerminal::WaitPending(size_t n) {
  auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until) {
    int pending = 0;
    ::ioctl(slave_, FIONREAD, &pending);
    // With `n` zero this succeeds on the first pass.
    if (static_cast<size_t>(pending) >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool PtyTerminal::WaitConsumed() {
  // Typed bytes reach the slave's input queue a little later than the write
  // to the master: an empty queue counts only once the bytes were seen there,
  // or after they have had ample time to arrive.
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + kPatience;
  // A fast reader can empty the queue between two polls, so `seen` may stay false; this time limit
  // ends the wait then.
  const auto arrived = start + std::chrono::milliseconds(200);
  bool seen = false;
  while (std::chrono::steady_clock::now() < until) {
    int pending = 0;
    ::ioctl(slave_, FIONREAD, &pending);
    if (pending > 0)
      seen = true;
    else if (seen || std::chrono::steady_clock::now() >= arrived)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void PtyTerminal::Resize(int cols, int rows) {
  // Changes the kernel's window size only; screen_ keeps its dimensions.
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::AnswerQueries(std::string reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  reply_ = std::move(reply);
  // Requests already in the log get no answer, only ones that come after this call. The reply is
  // used once, then cleared by ReadLoop.
  scanned_ = output_.size();
}

bool PtyTerminal::WaitFor(const std::function<bool(const VtermScreen&)>& pred) {
  auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until) {
    {
      // `pred` runs with the mutex held, so it must not call With, Output or AnswerQueries, which
      // would deadlock. The lock is dropped before the sleep so the reader can go on.
      std::lock_guard<std::mutex> lock(mutex_);
      if (pred(screen_)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void PtyTerminal::With(const std::function<void(const VtermScreen&)>& f) {
  std::lock_guard<std::mutex> lock(mutex_);
  f(screen_);
}

std::string PtyTerminal::Output() {
  std::lock_guard<std::mutex> lock(mutex_);
  return output_;
}

}  // namespace termtest
