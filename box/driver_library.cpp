/*
 * Merges the drivers of a user's and an installed JSON file into one list sorted by ID, and saves
 * single drivers into the user's file. ReadLibrary hands each file's bytes to AddText, which
 * parses them, checks entry by entry and records a problem for what it leaves out, so one bad
 * entry does not cost the others. IDs are compared without trailing spaces, so both sides must be
 * trimmed. Saving does not go through the merged list: SaveToLibrary reads the file again and
 * edits its JSON, which keeps the entries and keys this code does not know.
 */
#include "box/driver_library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "batch/args.h"
#include "box/driver_window.h"
#include "platform/cp437.h"
#include "platform/file_read.h"
#include "platform/file_replace.h"
#include "platform/utf8.h"

namespace box {

namespace {

using Json = nlohmann::ordered_json;

// The file's values are from 0 to the window's largest: the driver window
// takes no negative value.
constexpr bool FromZero() {
  for (const Field<core::DriverData>& f : kDriverFields)
    if (f.min != 0.0) return false;
  return true;
}
// FieldValue tests against 0 and the field's largest value alone, so a field with another minimum
// must stop the build here.
static_assert(FromZero(), "the library reads values from 0 up");

constexpr std::string_view kFolder = "loudspeaker-suite";
constexpr std::string_view kFileName = "drivers.json";
// 16777216 bytes. The message in ReadLibrary gives this limit as 16 MiB in words, so the two must
// change together.
constexpr size_t kLargestFile = size_t{16} << 20;

// The text for a line on a terminal: a control character shows as '?'.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// A file's name for a line on the screen: a control character, and each
// byte of it that is no UTF-8, shows as '?'.
std::string PrintableName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const std::optional<platform::Utf8Char> c = platform::DecodeUtf8(name, i);
    if (!c || c->cp < 0x20 || c->cp == 0x7f) {
      out.push_back('?');
      // A bad byte is stepped over alone, so the valid text after it still shows: a, 0xFF, b gives
      // a?b.
      i += c ? c->size : 1;
      continue;
    }
    out.append(name.substr(i, c->size));
    i += c->size;
  }
  return out;
}

// Trims spaces only, not tabs; a text of spaces alone becomes empty, which LibraryIdBytes then
// refuses.
std::string TrimmedRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

// The code points of UTF-8 text; empty when it is not UTF-8.
std::optional<std::u32string> CodePoints(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const std::optional<platform::Utf8Char> c = platform::DecodeUtf8(s, i);
    if (!c) return std::nullopt;
    out.push_back(c->cp);
    i += c->size;
  }
  return out;
}

}  // namespace

// Gives the ID as the driver window's bytes, one for each character; why is written only on a
// refusal. Nothing is trimmed here, so callers trim first, or trailing spaces count towards the
// limit.
std::optional<std::string> LibraryIdBytes(const std::string& id, std::string& why) {
  if (id.empty()) {
    why = "the ID is empty";
    return std::nullopt;
  }
  const std::optional<std::u32string> cps = CodePoints(id);
  if (!cps) {
    why = "the ID is not UTF-8 text";
    return std::nullopt;
  }
  // The limit counts code points and not bytes: twelve accented letters pass although they take 24
  // bytes of UTF-8.
  if (cps->size() > core::kDriverIdMaxText) {
    why = "the ID has more than " + std::to_string(core::kDriverIdMaxText) + " characters";
    return std::nullopt;
  }
  std::string bytes;
  for (char32_t cp : *cps) {
    const std::optional<uint8_t> b =
        cp < 0x20 || cp == 0x7f ? std::nullopt : platform::UnicodeToCp437(cp);
    // The mapped byte is tested as well as the code point, so a glyph that the character set keeps
    // below 0x20 is refused too.
    if (!b || *b < 0x20) {
      why = "the ID has a character the driver window cannot show";
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(*b));
  }
  return bytes;
}

namespace {

// A field's value: a number, or {"value": number, "unit": the field's}.
std::optional<double> FieldValue(const Json& entry, const LibraryField& f, std::string& why) {
  const std::string name(f.name);
  if (!entry.contains(name)) {
    why = name + " is missing";
    return std::nullopt;
  }
  // The const operator[] requires the key to exist, which is why contains is asked first, here and
  // for the inner value.
  const Json* v = &entry[name];
  if (v->is_object()) {
    // A unit that is absent or not a string counts as empty, so the object form is refused unless
    // the field itself has no unit. A bare number gets no unit check.
    const std::string unit =
        v->contains("unit") && (*v)["unit"].is_string() ? (*v)["unit"].get<std::string>() : "";
    if (unit != f.unit) {
      why = name + " is in '" + Printable(unit) + "', not in '" + std::string(f.unit) + "'";
      return std::nullopt;
    }
    if (!v->contains("value")) {
      why = name + " has no value";
      return std::nullopt;
    }
    // From here the inner value passes the same checks as a bare number.
    v = &(*v)["value"];
  }
  if (!v->is_number()) {
    why = name + " is not a number";
    return std::nullopt;
  }
  const double x = v->get<double>();
  if (!(std::isfinite(x) && x >= 0.0 && x <= f.max)) {
    why = name + " is " + batch::FormatNumber(x) + ", the driver window takes 0 to " +
          batch::FormatNumber(f.max);
    return std::nullopt;
  }
  return x;
}

// Turns one JSON entry into a driver, or fails with the reason in why. The ID and each field of
// kLibraryFields are required; maker, model and notes may be absent but must be text when present.
std::optional<LibraryDriver> ReadEntry(const Json& entry, std::string& id, std::string& why) {
  if (!entry.is_object()) {
    why = "not an object";
    return std::nullopt;
  }
  if (!entry.contains("ID") || !entry["ID"].is_string()) {
    why = "no ID";
    return std::nullopt;
  }
  // Set before the later checks, so that AddText can name the driver and file the problem under
  // its ID even when the entry is refused.
  id = TrimmedRight(entry["ID"].get<std::string>());
  LibraryDriver d;
  d.id = id;
  const std::optional<std::string> bytes = LibraryIdBytes(id, why);
  if (!bytes) return std::nullopt;
  // The driver data takes the ID in the window's character set, while d.id stays UTF-8 for
  // searching, sorting and saving.
  core::SetDriverId(d.data, *bytes);
  for (const LibraryField& f : kLibraryFields) {
    const std::optional<double> v = FieldValue(entry, f, why);
    if (!v) return std::nullopt;
    d.data.*f.value = *v;
  }
  for (auto [key, text] :
       {std::pair{"maker", &d.maker}, std::pair{"model", &d.model}, std::pair{"notes", &d.notes}}) {
    if (!entry.contains(key)) continue;
    if (!entry[key].is_string()) {
      why = std::string(key) + " is not text";
      return std::nullopt;
    }
    *text = entry[key].get<std::string>();
  }
  return d;
}

// IDs in the order a reader expects: letter case aside, and a run of
// digits by its number ("Woofer 8" before "Woofer 10"); IDs equal so are
// ordered by their bytes.
int CompareIds(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      // The ends of the two runs of digits. The runs are compared as text and never converted, so
      // a long one cannot overflow.
      size_t ie = i, je = j;
      while (ie < a.size() && digit(a[ie])) ++ie;
      while (je < b.size() && digit(b[je])) ++je;
      // The numbers without their leading zeros: the longer is the larger.
      size_t is = i, js = j;
      while (is + 1 < ie && a[is] == '0') ++is;
      while (js + 1 < je && b[js] == '0') ++js;
      if (ie - is != je - js) return ie - is < je - js ? -1 : 1;
      // Both runs now have the same length, so the order of their characters is the order of their
      // numbers.
      const int c = a.compare(is, ie - is, b, js, je - js);
      if (c != 0) return c < 0 ? -1 : 1;
      // Equal numbers let the comparison go on behind both runs, which may differ in length: 08
      // and 8 count as the same here.
      i = ie, j = je;
      continue;
    }
    // Compared as unsigned, so the bytes of UTF-8 characters beyond ASCII sort after the ASCII
    // ones.
    const int x = lower(static_cast<unsigned char>(a[i])),
              y = lower(static_cast<unsigned char>(b[j]));
    if (x != y) return x < y ? -1 : 1;
    ++i, ++j;
  }
  // When one ID runs out first it comes first: "Woofer" before "Woofer 8".
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  // Reached by IDs such as "abc" and "ABC" or "08" and "8"; the result is 0 only for identical
  // bytes.
  return a < b ? -1 : a > b ? 1 : 0;
}

bool IdBefore(const std::string& a, const std::string& b) {
  return CompareIds(a, b) < 0;
}

// The line and column of byte `at` of `text`, for a parse error.
std::string Where(std::string_view text, size_t at) {
  at = std::min(at, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's JSON, or why the text is not one.
std::optional<Json> ParseLibrary(std::string_view text, std::string& why) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    why = "not JSON (" + Where(text, e.byte) + ")";
    return std::nullopt;
  } catch (const Json::exception&) {
    why = "not JSON (a number too large for a double)";
    return std::nullopt;
  }
  // Only the outer shape is checked here; what the list holds is left to ReadEntry. SaveToLibrary
  // relies on this check when it takes "drivers" as an array.
  if (!doc.is_object() || !doc.contains("drivers") || !doc["drivers"].is_array()) {
    why = "no \"drivers\" list";
    return std::nullopt;
  }
  return doc;
}

// The entry of `d`; over `old`, what the driver window has no field for
// stays.
Json EntryJson(const LibraryDriver& d, Json j = Json::object()) {
  if (!j.is_object()) j = Json::object();
  j["ID"] = d.id;
  // A field the old entry held as an object with value and unit becomes a bare number.
  for (const LibraryField& f : kLibraryFields) j[std::string(f.name)] = d.data.*f.value;
  // An empty text is not written, so over an old entry the maker, model or notes already there
  // stays.
  for (auto [key, text] :
       {std::pair{"maker", &d.maker}, std::pair{"model", &d.model}, std::pair{"notes", &d.notes}})
    if (!text->empty()) j[key] = *text;
  return j;
}

std::string FileText(const Json& doc) {
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string UserLibraryPath(const char* xdgDataHome, const char* home) {
  namespace fs = std::filesystem;
  fs::path base;
  // A relative XDG_DATA_HOME is passed over in favour of HOME. With neither usable the path is
  // empty, which ReadLibrary skips and SaveToLibrary refuses.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    base = xdgDataHome;
  } else if (home != nullptr && home[0] != '\0') {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / kFolder / kFileName).string();
}

LibraryPaths DefaultLibraryPaths() {
  namespace fs = std::filesystem;
  LibraryPaths p;
  p.user = UserLibraryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  std::error_code ec;
  // The installed library is found from the program's own place: /usr/bin/x leads to
  // /usr/share/loudspeaker-suite/drivers.json. When the link cannot be read the installed path
  // stays empty.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    p.installed =
        (exe.parent_path().parent_path() / "share" / kFolder / kFileName).lexically_normal();
  return p;
}

// With named set, ReadLibrary reports the file when it is missing; the empty installed path means
// no second library is read.
LibraryPaths SingleLibrary(std::string path) {
  return {std::move(path), {}, true};
}

// Letter case counts, unlike in the sorting. The result points into drivers_, so it must not be
// kept across a later AddText or beyond the library's life.
const LibraryDriver* DriverLibrary::Find(std::string_view id) const {
  const std::string key = TrimmedRight(id);
  for (const LibraryDriver& d : drivers_)
    if (d.id == key) return &d;
  return nullptr;
}

void DriverLibrary::AddProblem(std::string_view path, std::string_view label,
                               const std::string& what, Problem kind, std::string_view id) {
  // The four lists grow together, so one index means the same problem in each; the lookups below
  // depend on that.
  problems_.push_back(Printable(path) + ": " + what);
  notes_.push_back(std::string(label) + ": " + what);
  problemIds_.emplace_back(id);
  problemKinds_.push_back(kind);
  unreadable_ = unreadable_ || kind == Problem::Unreadable;
}

std::string DriverLibrary::UnreadableProblem() const {
  for (size_t i = 0; i < problems_.size(); ++i)
    if (problemKinds_[i] == Problem::Unreadable) return problems_[i];
  return {};
}

std::string DriverLibrary::DamagedFileProblem() const {
  for (size_t i = 0; i < problems_.size(); ++i)
    if (problemKinds_[i] == Problem::File) return problems_[i];
  return {};
}

std::string DriverLibrary::ProblemOf(std::string_view id) const {
  const std::string key = TrimmedRight(id);
  // Problems of a whole file, and of a repeated ID, are stored with an empty ID; the test for an
  // empty key keeps a blank search from finding them.
  for (size_t i = 0; i < problems_.size(); ++i)
    if (!key.empty() && problemIds_[i] == key) return problems_[i];
  return {};
}

void DriverLibrary::AddText(std::string_view text, std::string_view path, std::string_view label,
                            bool installed) {
  std::string why;
  const std::optional<Json> doc = ParseLibrary(text, why);
  if (!doc) {
    AddProblem(path, label, "not a driver library: " + why, Problem::File);
    return;
  }
  size_t index = 0;
  for (const Json& entry : (*doc)["drivers"]) {
    // Counts refused entries too, so the number in a message is the entry's place in the file,
    // from 1.
    ++index;
    std::string id;
    std::optional<LibraryDriver> d = ReadEntry(entry, id, why);
    const std::string which =
        "driver " + std::to_string(index) + (id.empty() ? "" : " (\"" + Printable(id) + "\")");
    if (!d) {
      AddProblem(path, label, which + ": " + why + "; left out", Problem::Entry, id);
      continue;
    }
    d->installed = installed;
    // Exact IDs are compared, so "Woofer" and "woofer" are two drivers. A new ID is inserted in
    // order, a repeat from the same kind of library is reported, and a user's driver takes the
    // place of an installed one. An installed driver whose ID the user already has is passed over
    // without a message.
    auto same = std::find_if(drivers_.begin(), drivers_.end(),
                             [&](const LibraryDriver& o) { return o.id == d->id; });
    if (same == drivers_.end()) {
      drivers_.insert(std::upper_bound(drivers_.begin(), drivers_.end(), *d,
                                       [](const LibraryDriver& a, const LibraryDriver& b) {
                                         return IdBefore(a.id, b.id);
                                       }),
                      std::move(*d));
    } else if (same->installed == installed) {
      AddProblem(path, label, which + ": the ID again; the first one is used", Problem::Entry);
    } else if (same->installed) {
      *same = std::move(*d);  // the user's driver stands for the installed one
    }
  }
}

DriverLibrary ReadLibrary(const LibraryPaths& paths) {
  DriverLibrary library;
  auto read = [&library](const std::string& path, std::string_view label, bool installed,
                         bool mustExist) {
    if (path.empty()) return;
    const platform::FileRead file = platform::ReadRegularFile(path, kLargestFile);
    switch (file.status) {
      case platform::FileRead::Status::Missing:
        // A default library that does not exist is normal and adds no problem; only one given by
        // name must be there.
        if (mustExist)
          library.AddProblem(path, label, "cannot be read: no such file",
                             DriverLibrary::Problem::Unreadable);
        return;
      case platform::FileRead::Status::Unreadable:
        library.AddProblem(path, label, "cannot be read: " + file.reason,
                           DriverLibrary::Problem::Unreadable);
        return;
      case platform::FileRead::Status::TooLong:
        library.AddProblem(path, label, "not a driver library: longer than 16 MiB",
                           DriverLibrary::Problem::File);
        return;
      case platform::FileRead::Status::Read:
        library.AddText(file.bytes, path, label, installed);
        return;
    }
  };
  read(paths.user, paths.named ? "Library" : "User library", false, paths.named);
  // Equal paths are read once, or the problems of that file would be listed twice.
  if (paths.installed != paths.user) read(paths.installed, "Installed library", true, false);
  return library;
}

// The ID under which a driver in the window would be saved; empty when it is blank or has a
// character the library refuses.
std::string LibraryIdOf(const core::DriverData& d) {
  const std::string id = TrimmedRight(platform::Cp437ToUtf8(core::DriverIdText(d)));
  std::string why;
  return LibraryIdBytes(id, why) ? id : std::string();
}

std::string EntryText(const LibraryDriver& d) {
  return EntryJson(d).dump(2, ' ', false, Json::error_handler_t::replace);
}

// Looks at the IDs alone, so an entry that ReadEntry would refuse still counts, as it does for
// SaveToLibrary, which would replace it. False also covers a file that cannot be read or parsed.
bool UserLibraryHas(const std::string& path, std::string_view id) {
  const platform::FileRead file = platform::ReadRegularFile(path, kLargestFile);
  if (file.status != platform::FileRead::Status::Read) return false;
  std::string why;
  const std::optional<Json> doc = ParseLibrary(file.bytes, why);
  if (!doc) return false;
  const std::string key = TrimmedRight(id);
  for (const Json& entry : (*doc)["drivers"])
    if (entry.is_object() && entry.contains("ID") && entry["ID"].is_string() &&
        TrimmedRight(entry["ID"].get<std::string>()) == key)
      return true;
  return false;
}

// Adds the driver or replaces the entry with its ID, then writes the whole file anew. d.id is
// compared as it stands, so it must come without trailing spaces.
SaveResult SaveToLibrary(const std::string& path, const LibraryDriver& d) {
  namespace fs = std::filesystem;
  SaveResult r;
  auto fail = [&r, &path](const std::string& why) {
    r.reason = why;
    r.error = "cannot save into " + Printable(path) + ": " + why;
    return r;
  };
  if (path.empty()) return fail("no folder for it (neither XDG_DATA_HOME nor HOME is set)");
  int err = 0;
  const std::optional<std::string> target = platform::FileToReplace(path, err);
  if (!target) return fail(std::strerror(err));

  const platform::FileRead file = platform::ReadRegularFile(*target, kLargestFile);
  Json doc;
  bool damaged = false;
  // For a new file only; an existing one passes its own permission bits on below.
  unsigned mode = 0644;
  switch (file.status) {
    case platform::FileRead::Status::Missing: {
      std::error_code ec;
      fs::create_directories(fs::path(*target).parent_path(), ec);
      if (ec) return fail(ec.message());
      break;
    }
    case platform::FileRead::Status::Unreadable: {
      // A folder or another thing that is not a regular file is refused outright. A regular file
      // that cannot be read is replaced, with the old one kept as a backup.
      struct stat st {};
      if (::stat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
      damaged = true;
      break;
    }
    case platform::FileRead::Status::TooLong:
      damaged = true;
      break;
    case platform::FileRead::Status::Read: {
      std::string why;
      std::optional<Json> old = ParseLibrary(file.bytes, why);
      if (old) doc = std::move(*old);
      damaged = !old;
      break;
    }
  }
  if (file.status != platform::FileRead::Status::Missing) {
    struct stat st {};
    if (::stat(target->c_str(), &st) == 0) mode = st.st_mode & 07777;
  }
  // True when the file was missing or damaged: doc is then still null, and the save starts a
  // library holding this driver alone.
  if (!doc.is_object()) doc = Json{{"drivers", Json::array()}};
  Json& drivers = doc["drivers"];
  auto same = std::find_if(drivers.begin(), drivers.end(), [&d](const Json& e) {
    return e.is_object() && e.contains("ID") && e["ID"].is_string() &&
           TrimmedRight(e["ID"].get<std::string>()) == d.id;
  });
  if (same != drivers.end()) {
    *same = EntryJson(d, *same);
    r.replaced = true;
  } else {
    drivers.push_back(EntryJson(d));
  }
  const std::string text = FileText(doc);
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  // A damaged file is kept beside the file the links lead to, on its file
  // system, as the new file is made there.
  const std::string backup = damaged ? *target + ".bak" : "";
  err = platform::ReplaceFile(*target, bytes, backup, mode);
  // saved is still false here, so a caller sees a failed write as a failed save, with the system's
  // reason.
  if (err != 0) return fail(std::strerror(err));
  r.saved = true;
  r.keptBackup = damaged;
  if (damaged) r.backupName = PrintableName(fs::path(backup).filename().string());
  return r;
}

}  // namespace box
