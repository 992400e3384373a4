// The session file of a box program: its four system slots as consecutive
// fixed-size records, read at start and written back at the end.
//
// The session works on the records' bytes; each program encodes and decodes
// its own record. Rules:
// - A missing file is created with the default records at start.
// - A file that is shorter (or longer) than the four records, or that cannot
//   be read, loads every whole record it holds and the defaults for the rest;
//   before the end writes over it, the original is kept as "<name>.bak".
// - The end replaces the file atomically (written beside it, flushed,
//   renamed); the new file keeps the old one's permissions. A file removed
//   during the run is written anew (Recreated() then says so).
// - A session file that is a symbolic link is read, created and replaced
//   where its links lead (a dangling link's target is created), and the
//   links stay; the new file and the backup are written beside that file.
// - Every failure is kept as one line of text for the program to report after
//   the screen is restored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace box {

class BoxSession {
 public:
  static constexpr size_t kSlotCount = 4;
  using Record = std::vector<uint8_t>;

  // `path` is the session file, `recordSize` the bytes of one slot.
  BoxSession(std::string path, size_t recordSize);

  // Reads the four records (defaults where the file holds no whole record);
  // creates the file with `defaults` when it is missing, unless
  // `createMissing` is false (a read that must leave the folder as it is).
  std::vector<Record> Load(std::span<const uint8_t> defaults, bool createMissing = true);

  // Writes the four records at the end of a run. Returns false when writing
  // was attempted and failed (Error() then says why). A file removed during
  // the run is created anew with them.
  bool Save(const std::vector<Record>& records);

  // Why the end of the run could not write the file, found out without
  // changing anything: the file is a folder or no regular file, it may not be
  // written (its owner made it read-only), its links go round in a loop, or
  // the folder it is written in takes no new file (read-only, no
  // permission). Empty when it can be saved.
  std::string WriteProblem() const;
  // Why the file found at start could not be read (no permission, links in
  // a loop, a read error); empty when it was read or was not there.
  const std::string& ReadProblem() const { return readProblem_; }

  const std::string& Path() const { return path_; }
  // Where a damaged file is kept: "<name>.bak" beside the file the session
  // file's links lead to.
  std::string BackupPath() const;
  // True when the file found at start was not a whole session file.
  bool Damaged() const { return damaged_; }
  // How many whole records came from the file at start.
  size_t RecordsLoaded() const { return loaded_; }
  // The first failure of the run, one line; empty when none.
  const std::string& Error() const { return error_; }
  // True when the end found the file removed (it was there at start, or was
  // created then) and wrote it anew.
  bool Recreated() const { return recreated_; }

 private:
  // Writes `bytes` beside `target` with the permission bits `mode`, then
  // renames it into place (keeping the old file as `target`.bak first when
  // `keepBackup`).
  bool WriteAtomically(const std::string& target, const std::vector<uint8_t>& bytes,
                       bool keepBackup, unsigned mode);
  void Fail(const std::string& what, int err);

  std::string path_;
  size_t recordSize_;
  bool damaged_ = false;
  size_t loaded_ = 0;
  bool thereAtStart_ = false;  // found at start, or created then
  unsigned startMode_ = 0644;  // its permission bits
  bool recreated_ = false;
  std::string readProblem_;
  std::string error_;
};

}  // namespace box
