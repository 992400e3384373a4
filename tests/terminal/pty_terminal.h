// A pseudo-terminal whose far side is libvterm: what is written to the
// terminal side is read by a thread and shown in a VtermScreen, and keys
// are typed into it.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/vterm_screen.h"

namespace termtest {

using testing_support::VtermScreen;

class PtyTerminal {
 public:
  PtyTerminal(int cols = 80, int rows = 25);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  int Slave() const { return slave_; }
  int Master() const { return master_; }

  void Type(std::string_view bytes);
  // Waits until at least `n` bytes wait unread on the terminal side, or none.
  bool WaitPending(size_t n);
  bool WaitConsumed();
  void Resize(int cols, int rows);
  // Answers the next primary device attributes request with `reply`.
  void AnswerQueries(std::string reply);

  // Waits (a few seconds at most) until `pred` holds for the screen.
  bool WaitFor(const std::function<bool(const VtermScreen&)>& pred);
  // Runs `f` on the screen under the lock.
  void With(const std::function<void(const VtermScreen&)>& f);
  std::string Output();

 private:
  void ReadLoop();

  int master_ = -1, slave_ = -1;
  std::mutex mutex_;
  VtermScreen screen_;
  std::string output_;
  std::string reply_;
  size_t scanned_ = 0;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace termtest
