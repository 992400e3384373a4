// A file that must not outlive an interrupted run: the temporary file an
// output is written to before it is put in place. While a guard lives,
// Ctrl-C (SIGINT), SIGTERM, SIGHUP and SIGXFSZ (a file-size limit) remove the
// file, then end the process as they would have without the guard.
#pragma once
#include <csignal>
#include <string>

namespace batch {

class RemovalOnSignal {
 public:
  // Removes `path` on those signals from now on. A signal the process
  // ignores stays ignored. Only one guard is armed at a time: a second one
  // made while another lives guards nothing.
  explicit RemovalOnSignal(const std::string& path);
  // The signals' earlier handling back; the file is left as it is.
  ~RemovalOnSignal();
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

  // True when the guard is armed (a path of a size a handler can hold, and
  // no other guard armed).
  bool Armed() const { return armed_; }

  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

 private:
  bool armed_ = false;
};

}  // namespace batch
