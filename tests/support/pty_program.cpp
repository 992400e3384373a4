#include "tests/support/pty_program.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>

namespace testing_support {

namespace fs = std::filesystem;

fs::path ProgramPath(std::string_view program) {
  const fs::path rel = fs::path(program) / program;
  if (const char* bin = std::getenv("SUITE_BIN_DIR")) return fs::path(bin) / rel;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / rel;
}

PtyProgram::PtyProgram(const fs::path& exe, const fs::path& dir,
                       const std::vector<std::string>& args)
    : vt_(vterm_new(25, 80)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
  // The argument vector is built before the fork: the child only execs.
  std::vector<std::string> argStore;
  argStore.push_back(exe.filename().string());
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm", 1);
    ::unsetenv("NO_COLOR");
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_);
}

void PtyProgram::Settle() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool answered = false;
  while (std::chrono::steady_clock::now() < limit) {
    struct pollfd p {
      master_, POLLIN, 0
    };
    if (::poll(&p, 1, answered ? 300 : 1000) <= 0) {
      if (answered) return;
      continue;
    }
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return;
    answered = true;
    vterm_input_write(vt_, buf, static_cast<size_t>(n));
    char reply[256];
    const size_t r = vterm_output_read(vt_, reply, sizeof reply);
    if (r > 0 && ::write(master_, reply, r) < 0) return;
  }
}

void PtyProgram::Send(std::string_view bytes) {
  if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    ADD_FAILURE() << "could not send a key to the program";
    return;
  }
  Settle();
}

std::string PtyProgram::Row(int row) const {
  std::string out;
  for (int col = 0; col < 80; ++col) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    const uint32_t c = cell.chars[0] == 0 ? ' ' : cell.chars[0];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

int PtyProgram::Wait() {
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Keep draining the output so the program never blocks writing it.
    struct pollfd p {
      master_, POLLIN, 0
    };
    char buf[4096];
    if (::poll(&p, 1, 50) > 0 && ::read(master_, buf, sizeof buf) < 0) ::usleep(50000);
  }
  return -1;
}

}  // namespace testing_support
