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
//   renamed), and only when the file still exists: deleting it during a run
//   means nothing is written. The new file keeps the old one's permissions,
//   and a session file that is a symbolic link is replaced where it points.
// - Every failure is kept as one line of text for the program to report after
//   the screen is restored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tui {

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
  // was attempted and failed (Error() then says why); a file deleted during
  // the run is not an error: nothing is written.
  bool Save(const std::vector<Record>& records);

  // Why the end of the run could not write the file, found out without
  // changing anything: the file is a folder or no regular file, or the folder it is written in
  // takes no new file (read-only, no permission). Empty when it can be saved.
  std::string WriteProblem() const;

  const std::string& Path() const { return path_; }
  std::string BackupPath() const { return path_ + ".bak"; }
  // True when the file found at start was not a whole session file.
  bool Damaged() const { return damaged_; }
  // How many whole records came from the file at start.
  size_t RecordsLoaded() const { return loaded_; }
  // The first failure of the run, one line; empty when none.
  const std::string& Error() const { return error_; }

 private:
  // Writes `bytes` beside `target` with the permission bits `mode`, then
  // renames it into place (keeping the old file as the backup first when
  // `keepBackup`).
  bool WriteAtomically(const std::string& target, const std::vector<uint8_t>& bytes,
                       bool keepBackup, unsigned mode);
  void Fail(const std::string& what, int err);

  std::string path_;
  size_t recordSize_;
  bool damaged_ = false;
  size_t loaded_ = 0;
  std::string error_;
};

}  // namespace tui
