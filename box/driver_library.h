// The driver library: named drivers in a JSON file, the driver window's
// fields by the export's names and in its units, so a driver is typed in
// (or fitted from a measurement) once and loaded into any system of any box
// program:
//
//   {
//     "drivers": [
//       {"ID": "Woofer 8", "fS": 40.0, "VAS": 28.3, "QES": 0.399, "QMS": 9.35,
//        "RE": 6.0, "SD": 220.0, "PE": 80.0, "xmax": 4.0,
//        "maker": "", "model": "", "notes": "measured 2026-11-02"}
//     ]
//   }
//
// A value may also be written as the export writes it, {"value": 40.0,
// "unit": "Hz"}, with the unit the export gives it. The ID is the driver
// window's (at most 12 characters of the PC's character set, trailing
// blanks dropped); maker, model and notes are optional text.
//
// Two files make the library: the user's, which saves go to
// ($XDG_DATA_HOME/loudspeaker-suite/drivers.json, else
// ~/.local/share/loudspeaker-suite/drivers.json), and the installed one
// (share/loudspeaker-suite/drivers.json beside the folder of the program,
// read only). A driver in the user's file stands for an installed one of the
// same ID. A file that cannot be read, or an entry that is not a driver, is
// one problem line naming the file and the entry; the good entries stay.
//
// Numbers are written as the shortest text that reads back to the same
// double, so a driver saved and loaded again has exactly its values.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "box/driver_window.h"
#include "box/field_table.h"
#include "core/driver.h"

namespace box {

// A field of the library's entries: a row of the driver window's field
// table (box/driver_window.h) other than the ID, by the export's name and
// unit, with the decimals the window shows it with and the largest value it
// takes.
struct LibraryField {
  std::string_view name;
  std::string_view unit;
  double core::DriverData::*value;
  double max;
  uint16_t decimals;
};

namespace detail {

// Called only when the rows are not the ID and reals: a call in the
// constant evaluation does not compile.
inline void library_fields_are_the_driver_windows_reals() {}

// The real rows of the driver window in the order it shows them (by row).
template <size_t N>
constexpr std::array<LibraryField, N - 1> LibraryFieldsOf(
    const std::array<Field<core::DriverData>, N>& rows) {
  std::array<LibraryField, N - 1> out{};
  std::array<uint16_t, N - 1> rowOf{};
  size_t n = 0;
  for (const Field<core::DriverData>& f : rows) {
    if (f.member.kind != FieldKind::Real) continue;
    if (n == out.size() || f.member.realMember == nullptr)
      library_fields_are_the_driver_windows_reals();
    size_t i = n++;
    for (; i > 0 && rowOf[i - 1] > f.row; --i) {
      out[i] = out[i - 1];
      rowOf[i] = rowOf[i - 1];
    }
    out[i] = {f.name, f.unit, f.member.realMember, f.max, f.decimals};
    rowOf[i] = f.row;
  }
  if (n != out.size()) library_fields_are_the_driver_windows_reals();
  return out;
}

}  // namespace detail

// fS, VAS, QES, QMS, RE, SD, PE and xmax.
inline constexpr auto kLibraryFields = detail::LibraryFieldsOf(kDriverFields);

struct LibraryDriver {
  std::string id;         // UTF-8, as the file has it (without trailing blanks)
  core::DriverData data;  // the ID in the PC's character set, as a system holds it
  std::string maker, model, notes;
  bool installed = false;  // from the installed library
};

struct LibraryPaths {
  std::string user;       // read and saved to; empty when no folder can be named
  std::string installed;  // read only; empty for none
  bool named = false;     // `user` is a file named on the command line: it must be there
};

// The user's and the installed library, as the environment names them.
LibraryPaths DefaultLibraryPaths();
// The user's library for an XDG_DATA_HOME and a HOME (either may be null or
// empty; a relative XDG_DATA_HOME is ignored, as the XDG rules say).
std::string UserLibraryPath(const char* xdgDataHome, const char* home);
// One file alone (--drivers=FILE): read, and saved to.
LibraryPaths SingleLibrary(std::string path);

// The bytes (in the PC's character set) of an ID for the library, or
// nothing with `why` saying what is wrong with it: it must have one to 12
// characters, none of them a control character, all of them characters the
// driver window can show.
std::optional<std::string> LibraryIdBytes(const std::string& id, std::string& why);

class DriverLibrary {
 public:
  // The drivers in the order of their IDs (letter case aside, numbers by
  // their value: "Generic 8" before "Generic 10").
  const std::vector<LibraryDriver>& Drivers() const { return drivers_; }
  // One line per file that cannot be read and per bad entry, naming the
  // file by its path.
  const std::vector<std::string>& Problems() const { return problems_; }
  // The same problems naming the file as "User library" or "Installed
  // library", short enough for a notice on the screen.
  const std::vector<std::string>& Notes() const { return notes_; }
  // True when a file could not be read at all.
  bool Unreadable() const { return unreadable_; }
  // The problem of a file that could not be read, of a file that is not a
  // driver library at all (not JSON, no list of drivers), or of the first
  // entry of this ID that was left out; empty when there is none.
  std::string UnreadableProblem() const;
  std::string DamagedFileProblem() const;
  std::string ProblemOf(std::string_view id) const;
  const LibraryDriver* Find(std::string_view id) const;

  // Adds the entries of one file's text (`path` and `label` as the problems
  // name it); an installed file's drivers give way to the user's of the
  // same ID.
  void AddText(std::string_view text, std::string_view path, std::string_view label,
               bool installed);
  // A problem of the file at `path`: of an entry (of `id`, when it has
  // one), of the file as a whole, or of a file that cannot be read.
  enum class Problem { Entry, File, Unreadable };
  void AddProblem(std::string_view path, std::string_view label, const std::string& what,
                  Problem kind, std::string_view id = {});

 private:
  std::vector<LibraryDriver> drivers_;
  std::vector<std::string> problems_, notes_;
  std::vector<std::string> problemIds_;  // the entry's ID of each problem, or empty
  std::vector<Problem> problemKinds_;
  bool unreadable_ = false;
};

// Reads both files (a missing file is an empty one).
DriverLibrary ReadLibrary(const LibraryPaths& paths);

// The ID a system's driver has in the library: its text in UTF-8 without
// the blanks that pad it; empty when it cannot be one (no character, more
// than 12, a control character).
std::string LibraryIdOf(const core::DriverData& d);

// The entry's JSON object, fields in the window's order.
std::string EntryText(const LibraryDriver& d);

// Whether the user's library holds a driver of this ID (the save asks
// before it replaces one).
bool UserLibraryHas(const std::string& path, std::string_view id);

struct SaveResult {
  bool saved = false;
  bool replaced = false;    // an entry of the same ID was replaced
  bool keptBackup = false;  // a damaged file was kept as <file>.bak
  std::string backupName;   // its name ("drivers.json.bak"), as a line shows it
  std::string reason;       // why it was not saved
  std::string error;        // the same as one line naming the file
};

// Saves `d` into the library file at `path`, replacing the entry of the
// same ID or adding one; every other entry stays as it is, bad ones too. A
// replaced entry keeps what the driver window has no field for (maker,
// model, notes, anything else) unless `d` gives it anew. A file that is not
// a library is kept as "<file>.bak" beside the file `path`'s links lead to,
// and a new one holds the driver. The file is replaced in one step (where
// the links lead: a dangling link's file is made); a missing file and its
// folders are made.
SaveResult SaveToLibrary(const std::string& path, const LibraryDriver& d);

}  // namespace box
