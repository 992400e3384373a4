/*
 * Turns sweep rows into CSV or JSON text through one column list, chosen by box kind at
 * construction and then read by both the head and the rows, so names, units and values keep the
 * same order. The caller asks for the head, then the rows, then the tail. No method changes the
 * table, so the caller must say which row is first.
 */
#include "vortamen/sweep_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "batch/number_text.h"

namespace vortamen {

namespace {

// The shortest text that reads back to the same double.
void AppendNumber(double v, std::string& out) {
  char buf[batch::kNumberTextSize];
  out.append(buf, batch::WriteShortest(v, buf));
}

char* Put(std::string_view text, char* out) {
  return std::copy(text.begin(), text.end(), out);
}

}  // namespace

SweepTable::SweepTable(SweepFormat format, BoxKind kind)
    : format_(format), columns_(ColumnsOf(kind)) {}

// The columns of each box type, in their order.
std::vector<SweepTable::Column> SweepTable::ColumnsOf(BoxKind kind) {
  std::vector<Column> c{{"VB", "l", &SweepRow::VB}};
  switch (kind) {
    case BoxKind::Closed:
      c.push_back({"fC", "Hz", &SweepRow::fC});
      break;
    case BoxKind::Vented:
      c.push_back({"fB", "Hz", &SweepRow::fB});
      break;
    case BoxKind::PassiveRadiator:
      c.push_back({"fP", "Hz", &SweepRow::fP});
      c.push_back({"VP", "l", &SweepRow::VP});
      c.push_back({"fB", "Hz", &SweepRow::fB});
      break;
  }
  c.push_back({"f3B", "Hz", &SweepRow::f3B});
  c.push_back({"f3S", "Hz", &SweepRow::f3S});
  c.push_back({"usable f3", "Hz", &SweepRow::usableF3});
  c.push_back({"dip", "dB", &SweepRow::dip});
  c.push_back({"ripple", "dB", &SweepRow::ripple});
  // The same member, output, goes under a different name and unit for each of these two kinds; a
  // closed box gets no such column.
  if (kind == BoxKind::Vented) c.push_back({"vent air speed", "%c", &SweepRow::output});
  if (kind == BoxKind::PassiveRadiator) c.push_back({"PR excursion", "mm RMS", &SweepRow::output});
  c.push_back({"max SPL at 40 Hz", "dB", &SweepRow::maxSpl});
  if (kind == BoxKind::Vented) c.push_back({"vent length", "cm", &SweepRow::ventLength});
  return c;
}

std::string SweepTable::Head(const SweepHeading& h) const {
  const std::vector<Column>& columns = columns_;
  std::string s;
  if (format_ == SweepFormat::Csv) {
    for (const Column& c : columns) {
      s += c.key;
      s += " (";
      s += c.unit;
      s += "),";
    }
    // Each column has already left a comma behind it, so the note needs none and ends the header.
    s += "note\n";
    return s;
  }
  s += "{\"program\":\"vortamen\",\"type\":\"";
  s += h.type;
  s += "\",\"watts\":";
  AppendNumber(h.watts, s);
  s += ",\"designs\":";
  s += std::to_string(h.designs);
  if (!h.by.empty()) {
    s += ",\"top\":" + std::to_string(h.top) + ",\"by\":\"";
    s += h.by;
    s += "\"";
  }
  s += ",\"units\":{";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i != 0) s += ',';
    s += '"';
    s += columns[i].key;
    s += "\":\"";
    s += columns[i].unit;
    s += '"';
  }
  s += "},\"rows\":[";
  return s;
}

void SweepTable::AppendRow(const SweepRow& r, bool first, std::string& out) const {
  // The numbers go into a buffer first and join the text in one piece;
  // every column's key, value and separators fit in kColumnRoom.
  constexpr size_t kColumnRoom = 40 + batch::kNumberTextSize;
  // The longest list, for a passive radiator, has 11 columns; raise this before any list grows
  // past 12, because the writes below rely on it.
  constexpr size_t kMaxColumns = 12;
  // The 16 extra bytes cover the row's opening, at most 3 characters, and the 8 of the note key.
  char buf[kColumnRoom * kMaxColumns + 16];
  char* p = buf;
  if (format_ == SweepFormat::Csv) {
    for (const Column& c : columns_) {
      const double v = r.*c.value;
      // A value that is not finite leaves an empty field, and its comma still follows so later
      // fields stay in place.
      if (std::isfinite(v)) p = batch::WriteShortest(v, p);
      *p++ = ',';
    }
    out.append(buf, p);
    out += r.note;
    out += '\n';
    return;
  }
  // The separator goes before a row, so the tail can follow any row without a stray comma.
  p = Put(first ? "\n{" : ",\n{", p);
  for (const Column& c : columns_) {
    *p++ = '"';
    p = Put(c.key, p);
    p = Put("\":", p);
    const double v = r.*c.value;
    // JSON has no NaN or infinity, hence null.
    p = std::isfinite(v) ? batch::WriteShortest(v, p) : Put("null", p);
    *p++ = ',';
  }
  p = Put("\"note\":\"", p);
  // The note bypasses buf, whose size does not allow for its length.
  out.append(buf, p);
  out += r.note;
  out += "\"}";
}

std::string SweepTable::Tail(bool complete) const {
  if (format_ == SweepFormat::Csv) return {};
  return std::string("\n],\"complete\":") + (complete ? "true" : "false") + "}\n";
}

}  // namespace vortamen
