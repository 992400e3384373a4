/*
 * Lists the driver library as an aligned table or as JSON. RunLibrary reads the library the
 * options select and hands it to one of two functions that each build the whole text. The
 * library's problems follow on `err` and make the status 1, but do not keep the drivers that were
 * read from being listed.
 */
#include "box/library_command.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "box/driver_library.h"
#include "box/library_option.h"
#include "tui/data_window.h"

namespace box {

namespace {

// clang-format off
constexpr std::array<batch::ArgSpec, 2> kLibraryOptions{{
    kDriversOption,
    {"format", batch::ArgKind::Choice, 0, 0, "text|json", "output format (default text)", "FORMAT"},
}};
// clang-format on

constexpr size_t kIdColumn = 13;
constexpr int kValueColumn = 7;

// Characters, not bytes: an ID may hold the PC's letters beyond ASCII.
size_t Characters(std::string_view utf8) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped: "é" is C3 A9 and counts
  // once.
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++n;
  return n;
}

// Longer text is returned uncut, which pushes the rest of its row to the right.
std::string Padded(std::string text, size_t width) {
  const size_t n = Characters(text);
  if (n < width) text.append(width - n, ' ');
  return text;
}

// Counts bytes, which suits plain ASCII names and numbers: "38.5" in 7 gets three spaces. The
// subtraction is signed, since an unsigned one would wrap for text wider than the column.
std::string Right(const std::string& text, int width) {
  const int pad = width - static_cast<int>(text.size());
  return std::string(pad > 0 ? static_cast<size_t>(pad) : 0, ' ') + text;
}

std::string TextList(const DriverLibrary& library) {
  std::string out = Padded("ID", kIdColumn);
  for (const LibraryField& f : kLibraryFields) out += Right(std::string(f.name), kValueColumn);
  out += "  library\n";
  for (const LibraryDriver& d : library.Drivers()) {
    out += Padded(d.id, kIdColumn);
    // Same fields and width as the heading, so the columns line up. A value RealText gives no text
    // for becomes a blank cell.
    for (size_t i = 0; i < kLibraryFields.size(); ++i)
      out += Right(
          tui::RealText(d.data.*kLibraryFields[i].value, kLibraryFields[i].decimals).value_or(""),
          kValueColumn);
    out += d.installed ? "  installed\n" : "  user\n";
  }
  return out;
}

std::string JsonList(const DriverLibrary& library) {
  using Json = nlohmann::ordered_json;
  Json j;
  j["drivers"] = Json::array();
  for (const LibraryDriver& d : library.Drivers()) {
    Json e;
    e["ID"] = d.id;
    // The stored number, not rounded to the field's decimals as in the table.
    for (const LibraryField& f : kLibraryFields) e[std::string(f.name)] = d.data.*f.value;
    if (!d.maker.empty()) e["maker"] = d.maker;
    if (!d.model.empty()) e["model"] = d.model;
    if (!d.notes.empty()) e["notes"] = d.notes;
    e["library"] = d.installed ? "installed" : "user";
    j["drivers"].push_back(std::move(e));
  }
  j["problems"] = library.Problems();
  // Text that is not valid UTF-8 gets replacement characters instead of making dump throw.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::span<const batch::ArgSpec> LibraryOptions() {
  return kLibraryOptions;
}

int RunLibrary(std::string_view program, std::span<const std::string_view> argv, std::ostream& out,
               std::ostream& err) {
  const std::string prefix = std::string(program) + " library: ";
  const batch::ParseResult parsed = batch::ParseArgs(argv, kLibraryOptions);
  if (parsed.help) {
    out << batch::HelpText(std::string(program) + " library [options]",
                           "Lists the driver library: the user's drivers and the installed ones.",
                           kLibraryOptions);
    return 0;
  }
  if (!parsed.args) return batch::Fail(err, prefix, parsed.error + " (try --help)", 2);
  const DriverLibrary library = ReadLibrary(LibraryOf(*parsed.args));
  out << (parsed.args->Text("format", "text") == "json" ? JsonList(library) : TextList(library));
  for (const std::string& line : library.Problems()) err << prefix << line << '\n';
  return library.Problems().empty() ? 0 : 1;
}

}  // namespace box
