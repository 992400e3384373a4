// Where a subcommand's result goes: a file, replaced only once the whole
// result is written (written beside it, then renamed, so a file that existed
// before stays as it was when anything fails), or standard output.
//
// The path is taken as a shell redirection takes it, without ever
// destroying what it names: a symbolic link is followed and the file it
// names is replaced (the link stays); a device, FIFO or socket is written
// into directly (no temporary file, no rename); a folder, or a file the
// process may not write, is refused. A file that is replaced keeps its
// permission bits, and its owner where the process may set it. The
// temporary file goes when the run is interrupted (Ctrl-C, SIGTERM, SIGHUP).
#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/removal_on_signal.h"

namespace batch {

// A result written piece by piece as it is made, then put in place at once.
class ResultFile {
 public:
  // `path` "" or "-" is `out`; else the file is written beside `path`.
  ResultFile(const std::string& path, std::ostream& out);
  // A result never committed leaves no file behind.
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // Appends `piece`; false once anything has failed (later pieces are then
  // not written).
  bool Write(std::string_view piece);
  bool Failed() const { return !failure_.empty(); }
  // Puts the whole result in place: empty on success, else one line saying
  // what failed (the file that was at `path` is then as it was).
  std::string Commit();

 private:
  void Fail(int err);
  void OpenBeside(const std::string& target);

  std::string path_, target_, temp_;
  std::ostream& out_;
  int fd_ = -1;
  bool toStream_ = false;
  bool direct_ = false;  // written straight into a device, FIFO or socket
  std::unique_ptr<RemovalOnSignal> cleanup_;
  std::string failure_;
};

// Writes `content` to `path` ("" or "-": to `out`). Empty on success, else one
// line saying what failed.
std::string WriteResult(const std::string& path, std::string_view content, std::ostream& out);

// The name beside `target` (a path whose links are followed) that a result
// is written to before the rename: hidden, with the process's id, and short
// enough for the file system whatever the length of the target's name.
std::string BesidePath(const std::string& target);

// True when `path` (its links followed) is the file of device `device` and
// inode `inode`.
bool IsFile(const std::string& path, unsigned long device, unsigned long inode);

}  // namespace batch
