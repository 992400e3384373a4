/*
 * Turns sweep rows into CSV or JSON text piece by piece, without holding the whole table. Head
 * opens the text, AppendRow adds one row to the caller's string, and Tail closes it; in JSON, Head
 * leaves the object and its "rows" array open, so the output parses only once Tail is written. The
 * table keeps no record of progress, so the caller says which row is first and how many designs
 * were evaluated.
 */
#include "box/sweep_table.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "batch/number_text.h"
#include "box/design_text.h"
#include "platform/options.h"

namespace box {

namespace {

char* Put(std::string_view text, char* out) {
  return std::copy(text.begin(), text.end(), out);
}

// A CSV comment shows a string as it is, anything else as its JSON text.
std::string CommentValue(const std::string& json) {
  // Text that does not start with a quote is shown unchanged without parsing. Parsing runs with
  // exceptions off, so malformed text yields a non-string value and is also shown as it is.
  if (json.size() < 2 || json.front() != '"') return json;
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  return parsed.is_string() ? parsed.get<std::string>() : json;
}

}  // namespace

std::string JsonPrintable(std::string_view text) {
  return JsonString(platform::Printable(std::string(text)));
}

std::string JsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[batch::kNumberTextSize];
  return std::string(buf, batch::WriteShortest(v, buf));
}

SweepTable::SweepTable(SweepFormat format, std::vector<SweepColumn> columns,
                       std::vector<std::string> failures)
    : format_(format), columns_(std::move(columns)), failures_(std::move(failures)) {
  // Rows hold kMaxSweepColumns values and AppendRow's buffer is sized for as many, so surplus
  // columns are dropped here to keep both in bounds.
  if (columns_.size() > kMaxSweepColumns) columns_.resize(kMaxSweepColumns);
}

std::string SweepTable::Head(const SweepHeader& header) const {
  std::string s;
  if (format_ == SweepFormat::Csv) {
    for (const SweepHeaderEntry& e : header)
      if (e.csv) s += "# " + e.key + ": " + CommentValue(e.json) + "\n";
    for (const SweepColumn& c : columns_) s += c.key + " (" + c.unit + "),";
    s += "note\n";
    return s;
  }
  s += '{';
  // The value is inserted as it stands, so it must already be valid JSON. The trailing comma is
  // right even for the last entry because "units" follows.
  for (const SweepHeaderEntry& e : header) s += JsonPrintable(e.key) + ":" + e.json + ",";
  s += "\"units\":{";
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (i != 0) s += ',';
    s += JsonPrintable(columns_[i].key) + ":" + JsonPrintable(columns_[i].unit);
  }
  s += "},\"rows\":[";
  return s;
}

std::string SweepTable::NoteOf(const SweepRow& r) const {
  if (!r.note.empty() || r.failed == 0) return std::string(r.note);
  std::string note = "fails";
  const char* separator = " ";
  // The mask has 32 bits, and a shift by 32 would be undefined. With failed = 5, bits 0 and 2 are
  // set, giving "fails", the first name, "and", the third name.
  for (size_t i = 0; i < failures_.size() && i < 32; ++i) {
    if ((r.failed & (uint32_t{1} << i)) == 0) continue;
    note += separator + failures_[i];
    separator = " and ";
  }
  return note;
}

void SweepTable::AppendRow(const SweepRow& r, bool first, std::string& out) const {
  // The numbers go into a buffer first and join the text in one piece;
  // every column's key, value and separators fit in kColumnRoom.
  constexpr size_t kColumnRoom = 64 + batch::kNumberTextSize;
  // The 64 covers a quote, up to 60 key characters, a quote with its colon, and a comma; the final
  // 16 covers the row's opening (3 at most) and the 8 characters that start the note.
  char buf[kColumnRoom * kMaxSweepColumns + 16];
  char* p = buf;
  // In this case NoteOf would only copy r.note, so the row appends it directly and saves building
  // a string.
  const bool plainNote = !r.note.empty() || r.failed == 0;
  if (format_ == SweepFormat::Csv) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      const double v = r.values[i];
      if (std::isfinite(v)) p = batch::WriteShortest(v, p);
      *p++ = ',';
    }
    out.append(buf, p);
    if (plainNote) {
      out += r.note;
    } else {
      out += NoteOf(r);
    }
    out += '\n';
    return;
  }
  p = Put(first ? "\n{" : ",\n{", p);
  for (size_t i = 0; i < columns_.size(); ++i) {
    const SweepColumn& c = columns_[i];
    *p++ = '"';
    // The cut at 60 is what keeps a key within kColumnRoom; raising it means raising the 64 there
    // too.
    p = Put(c.key.size() > 60 ? std::string_view(c.key).substr(0, 60) : std::string_view(c.key), p);
    p = Put("\":", p);
    const double v = r.values[i];
    p = std::isfinite(v) ? batch::WriteShortest(v, p) : Put("null", p);
    *p++ = ',';
  }
  p = Put("\"note\":\"", p);
  out.append(buf, p);
  if (plainNote) {
    out += r.note;
  } else {
    out += NoteOf(r);
  }
  out += "\"}";
}

std::string SweepTable::Tail(const SweepTail& tail) const {
  const std::string evaluated = std::to_string(tail.evaluated);
  if (format_ == SweepFormat::Csv)
    return "# evaluated: " + evaluated + " of " + std::to_string(tail.designs) + " designs\n";
  std::string s = "\n]";
  if (!tail.extra.empty()) s += "," + tail.extra;
  s += ",\"evaluated\":" + evaluated;
  s += std::string(",\"complete\":") + (tail.evaluated == tail.designs ? "true" : "false") + "}\n";
  return s;
}

}  // namespace box
