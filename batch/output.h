// Where a subcommand's result goes: a file, replaced only once the whole
// result is written (written beside it, then renamed, so a file that existed
// before stays as it was when anything fails), or standard output.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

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

  std::string path_, temp_;
  std::ostream& out_;
  int fd_ = -1;
  bool toStream_ = false;
  std::string failure_;
};

// Writes `content` to `path` ("" or "-": to `out`). Empty on success, else one
// line saying what failed.
std::string WriteResult(const std::string& path, std::string_view content, std::ostream& out);

// Binary content, for a PNG written elsewhere to a temporary file: renames
// `temporary` onto `path`. Empty on success, else one line; the temporary
// file is removed on failure.
std::string MoveIntoPlace(const std::string& temporary, const std::string& path);

// A name beside `path` for writing before the rename.
std::string BesidePath(const std::string& path);

}  // namespace batch
