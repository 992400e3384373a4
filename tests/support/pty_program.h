// A real executable of the suite in a pseudo-terminal whose far side is
// libvterm: tests send keys as a user types them and read the screen back.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace testing_support {

// The program's executable: under SUITE_BIN_DIR when set, else beside this
// test's build folder ("vortamen" → <build>/vortamen/vortamen).
std::filesystem::path ProgramPath(std::string_view program);

class PtyProgram {
 public:
  // Starts `exe` with `args` in `dir`, in an 80 x 25 terminal with TERM=xterm.
  PtyProgram(const std::filesystem::path& exe, const std::filesystem::path& dir,
             const std::vector<std::string>& args);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool Started() const { return pid_ > 0 && master_ >= 0; }

  // Feeds the program's output to the terminal until the program has
  // answered (something arrived) and then been quiet for a while, answering
  // the terminal's queries on the way; every step is bounded. A key sent
  // before the program waits for it would be discarded as typed ahead.
  void Settle();
  // Sends one key's bytes and waits for the program's answer; a failed
  // write fails the test.
  void Send(std::string_view bytes);
  // One screen row as UTF-8.
  std::string Row(int row) const;
  // The exit status (128 + signal when killed), or -1 when the program did
  // not end in time.
  int Wait();

 private:
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
};

}  // namespace testing_support
