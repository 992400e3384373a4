// The session file of each box program: whatever file is found (any bytes,
// any length, or none), the load gives four records of the program's size,
// the whole records the file holds and the defaults for the rest, each of
// which decodes to a slot that encodes to itself after one round; the save
// writes exactly the four records, keeps a damaged file as the backup and
// leaves nothing else behind.
//
// Input: a byte choosing the program (bits 0-1) and a missing file (bit 2),
// then the file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "box/box_session.h"
#include "fuzz/support/check.h"
#include "fuzz/support/files.h"
#include "morvelin/fields.h"
#include "selvaran/fields.h"
#include "vortamen/fields.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Format {
  const char* name;
  size_t recordSize;
  Bytes defaults;
  // Decodes a record into a slot and encodes the slot again.
  std::function<Bytes(const Bytes&)> roundTrip;
};

template <class A>
Bytes ToBytes(const A& a) {
  return Bytes(a.begin(), a.end());
}

const std::vector<Format>& Formats() {
  static const std::vector<Format> formats{
      {"vortamen.ses", vortamen::kSlotSize,
       ToBytes(vortamen::EncodeSlot(vortamen::DefaultSystem())),
       [](const Bytes& b) { return ToBytes(vortamen::EncodeSlot(vortamen::DecodeSlot(b))); }},
      {"selvaran.ses", selvaran::kSlotSize,
       ToBytes(selvaran::EncodeSlot(selvaran::DefaultSystem())),
       [](const Bytes& b) { return ToBytes(selvaran::EncodeSlot(selvaran::DecodeSlot(b))); }},
      {"morvelin.ses", morvelin::kSlotSize, ToBytes(morvelin::EncodeSlot(morvelin::kDefaultSystem)),
       [](const Bytes& b) { return ToBytes(morvelin::EncodeSlot(morvelin::DecodeSlot(b))); }},
  };
  return formats;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzing::Require;
  if (size == 0) return 0;
  const Format& f = Formats()[(data[0] & 3) % 3];
  const bool missing = (data[0] & 4) != 0;
  const Bytes file(data + 1, data + size);
  const size_t whole = box::BoxSession::kSlotCount * f.recordSize;

  fuzzing::ClearWorkDir();
  const std::filesystem::path path = fuzzing::WorkDir() / f.name;
  if (!missing) fuzzing::WriteFile(path, file);
  box::BoxSession session(path.string(), f.recordSize);
  const auto records = session.Load(f.defaults);

  Require(records.size() == box::BoxSession::kSlotCount, "not four records");
  const size_t held = missing ? 0 : std::min(file.size(), whole) / f.recordSize;
  Require(session.RecordsLoaded() == held, "other than the whole records the file holds");
  Require(session.Damaged() == (!missing && file.size() != whole), "damage misjudged");
  for (size_t i = 0; i < records.size(); ++i) {
    Require(records[i].size() == f.recordSize, "a record of another size");
    const Bytes expected =
        i < held ? Bytes(file.begin() + static_cast<std::ptrdiff_t>(i * f.recordSize),
                         file.begin() + static_cast<std::ptrdiff_t>((i + 1) * f.recordSize))
                 : f.defaults;
    Require(records[i] == expected, "record " + std::to_string(i) + " not as found");
    const Bytes once = f.roundTrip(records[i]);
    Require(once.size() == f.recordSize, "a slot encodes to another size");
    Require(f.roundTrip(once) == once, "a slot read back is another slot");
  }
  if (missing) {
    const auto created = fuzzing::ReadFile(path);
    Bytes defaults;
    for (int i = 0; i < 4; ++i)
      defaults.insert(defaults.end(), f.defaults.begin(), f.defaults.end());
    Require(created == defaults, "a missing file is not created with the defaults");
  }

  // Saved as loaded: the same four records, the damaged file as the backup.
  Require(session.Save(records), "cannot save: " + session.Error());
  Bytes all;
  for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
  Require(fuzzing::ReadFile(path) == all, "the saved file is not the four records");
  const auto backup = fuzzing::ReadFile(session.BackupPath());
  if (session.Damaged())
    Require(backup == file, "the damaged file is not kept as the backup");
  else
    Require(!backup.has_value(), "a backup of a whole file");
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(fuzzing::WorkDir())) {
    (void)e;
    ++entries;
  }
  Require(entries == (session.Damaged() ? 2u : 1u), "a file left beside the session file");
  return 0;
}
