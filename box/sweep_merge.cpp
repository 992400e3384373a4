// `PROGRAM sweep --merge FILES...`: the outputs of the N parts of one sweep
// (--part=K/N, in any order) put together into the output the whole sweep
// writes, byte for byte: the header block without the part, the rows of the
// parts in combination order, or the best of them again (--top) or their
// front again (--pareto), and the designs evaluated in all.
//
// The parts are read as the sweep writes them: a CSV's '#' lines before the
// header row and its closing "# evaluated" line, a JSON's first line of
// members up to "rows" and a row a line. Every part must be there once, be
// complete and have the same header but for its part.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "batch/descriptor_stream.h"
#include "box/sweep_command.h"
#include "box/sweep_rank.h"

namespace box::sweep_detail {

namespace {

struct Part {
  std::string file;
  bool json = false;
  std::vector<std::string> head;  // CSV: the comment lines and the header row; JSON: line 1
  uint64_t k = 0, n = 0;
  uint64_t evaluated = 0, designs = 0;
  bool closed = false;            // the closing line was read
  std::vector<std::string> rows;  // kept only when the rows are ranked again
  uint64_t rowCount = 0;
};

std::optional<uint64_t> Whole(std::string_view text) {
  uint64_t v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

double NumberOf(std::string_view text) {
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
    return std::numeric_limits<double>::quiet_NaN();
  return v;
}

// "K/N" into the part.
bool ReadPartText(std::string_view text, Part& p) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  const auto k = Whole(text.substr(0, slash)), n = Whole(text.substr(slash + 1));
  if (!k || !n || *k < 1 || *k > *n) return false;
  p.k = *k;
  p.n = *n;
  return true;
}

// The members of a JSON object's first line (up to "units"), as key and raw
// value text.
std::vector<std::pair<std::string, std::string>> JsonMembers(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> members;
  size_t i = 1, start = 1;
  int depth = 0;
  bool inString = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    if (depth == 0 && c == ',') {
      const std::string member = line.substr(start, i - start);
      const size_t colon = member.find("\":");
      if (colon == std::string::npos) return members;
      const auto key = nlohmann::json::parse(member.substr(0, colon + 1), nullptr, false);
      if (!key.is_string()) return members;
      if (key.get<std::string>() == "units") return members;
      members.emplace_back(key.get<std::string>(), member.substr(colon + 2));
      start = i + 1;
    }
  }
  return members;
}

// The header entries of a part, by key.
std::vector<std::pair<std::string, std::string>> Entries(const Part& p) {
  if (p.json) return p.head.empty() ? decltype(JsonMembers("")){} : JsonMembers(p.head[0]);
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& line : p.head) {
    if (!line.starts_with("# ")) continue;
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    entries.emplace_back(line.substr(2, colon - 2), line.substr(colon + 2));
  }
  return entries;
}

std::string Unquoted(const std::string& value, bool json) {
  if (!json) return value;
  const auto v = nlohmann::json::parse(value, nullptr, false);
  return v.is_string() ? v.get<std::string>() : value;
}

// Reads a part: its head, its closing line and, with `keepRows`, its rows.
std::string ReadPartFile(const std::string& file, bool keepRows, Part& p) {
  p.file = file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return file +
           (std::filesystem::exists(file, ec) ? " is not a regular file" : " does not exist");
  std::ifstream in(file, std::ios::binary);
  if (!in) return file + " cannot be read";
  std::string line;
  bool inHead = true;
  bool first = true;
  while (std::getline(in, line)) {
    if (first) {
      p.json = line.starts_with("{");
      first = false;
      if (p.json) {
        p.head.push_back(line);
        inHead = false;
        if (!line.ends_with("\"rows\":[")) return file + " is not the output of a sweep";
        continue;
      }
    }
    if (p.json) {
      if (line.starts_with("]")) {
        // The closing line: ],"evaluated":N,"complete":...}
        const auto tail = nlohmann::json::parse("{" + line.substr(2), nullptr, false);
        if (!tail.is_object() || !tail.contains("evaluated") ||
            !tail["evaluated"].is_number_unsigned())
          return file + " is not the output of a sweep";
        p.evaluated = tail["evaluated"].get<uint64_t>();
        p.closed = true;
        break;
      }
      std::string row = line;
      if (row.ends_with(",")) row.pop_back();
      ++p.rowCount;
      if (keepRows) p.rows.push_back(std::move(row));
      continue;
    }
    if (inHead) {
      p.head.push_back(line);
      if (!line.starts_with("#")) inHead = false;
      continue;
    }
    if (line.starts_with("# evaluated: ")) {
      const std::string rest = line.substr(13);
      const size_t of = rest.find(" of ");
      const size_t end = rest.find(" designs");
      const auto n = of == std::string::npos ? std::nullopt : Whole(rest.substr(0, of));
      const auto m = end == std::string::npos || of == std::string::npos
                         ? std::nullopt
                         : Whole(rest.substr(of + 4, end - of - 4));
      if (!n || !m) return file + " is not the output of a sweep";
      p.evaluated = *n;
      p.designs = *m;
      p.closed = true;
      break;
    }
    ++p.rowCount;
    if (keepRows) p.rows.push_back(line);
  }
  if (in.bad()) return file + " cannot be read";
  if (p.head.empty() || (!p.json && p.head.back().starts_with("#")))
    return file + " is not the output of a sweep";
  for (const auto& [key, value] : Entries(p)) {
    if (key == "part" && !ReadPartText(Unquoted(value, p.json), p))
      return file + " names no part of a sweep (" + value + ")";
  }
  if (p.n == 0) return file + " is the output of a whole sweep, not of a --part";
  if (!p.closed) return file + " ends before the sweep's last line: it is not complete";
  return {};
}

// The head without the part.
std::string MergedHead(const Part& p) {
  std::string head;
  if (p.json) {
    head = p.head[0];
    const std::string member =
        "\"part\":\"" + std::to_string(p.k) + "/" + std::to_string(p.n) + "\",";
    const size_t at = head.find(member);
    if (at != std::string::npos) head.erase(at, member.size());
    return head;
  }
  for (const std::string& line : p.head)
    if (!line.starts_with("# part: ")) head += line + "\n";
  return head;
}

// The fields of a CSV line (the sweep quotes none).
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(
        line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

}  // namespace

int RunMerge(std::string_view program, const std::vector<std::string>& files, std::ostream& out,
             std::ostream& err) {
  const std::string prefix = std::string(program) + " sweep: ";
  auto fail = [&](int status, const std::string& line) { return Fail(err, prefix, line, status); };

  // First the heads, to know whether the rows are ranked again.
  std::vector<Part> parts(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    if (const std::string e = ReadPartFile(files[i], false, parts[i]); !e.empty())
      return fail(1, e);
  const auto entries = Entries(parts[0]);
  auto entry = [&](std::string_view key) -> std::optional<std::string> {
    for (const auto& [k, v] : entries)
      if (k == key) return v;
    return std::nullopt;
  };
  const bool ranked = entry("top") || entry("pareto");
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.k < b.k; });
  const uint64_t n = parts[0].n;
  if (parts.size() != n)
    return fail(1, "the sweep has " + std::to_string(n) + " parts, and " +
                       std::to_string(parts.size()) + " files were given");
  const std::string head = MergedHead(parts[0]);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& p = parts[i];
    if (p.k != i + 1)
      return fail(1, p.file + " is part " + std::to_string(p.k) + "/" + std::to_string(p.n) +
                         ", which was given twice");
    if (p.json != parts[0].json || p.n != n || MergedHead(p) != head)
      return fail(1, p.file + " is a part of another sweep than " + parts[0].file +
                         " (their headers differ)");
  }
  // Each part complete: its designs all evaluated.
  uint64_t evaluated = 0;
  for (Part& p : parts) {
    if (p.json) {
      // The part's designs from the whole's and the part's number.
      const auto designs = entry("designs");
      const auto total = designs ? Whole(*designs) : std::nullopt;
      if (!total) return fail(1, p.file + " is not the output of a sweep");
      const uint64_t size = *total / p.n, extra = *total % p.n;
      p.designs = size + (p.k - 1 < extra ? 1 : 0);
    }
    if (p.evaluated != p.designs)
      return fail(1, p.file + " is not complete: " + std::to_string(p.evaluated) + " of " +
                         std::to_string(p.designs) + " designs were evaluated");
    evaluated += p.evaluated;
  }

  std::string text = head;
  bool firstRow = true;
  auto append = [&](const std::string& row) {
    if (parts[0].json) {
      text += firstRow ? "\n" : ",\n";
      text += row;
    } else {
      text += row + "\n";
    }
    firstRow = false;
  };
  if (!ranked) {
    // The rows of the parts one after the other, a part at a time.
    out << text;
    text.clear();
    for (const Part& p : parts) {
      Part again;
      if (const std::string e = ReadPartFile(p.file, true, again); !e.empty()) return fail(1, e);
      for (const std::string& row : again.rows) append(row);
      out << text;
      text.clear();
    }
  } else {
    // The rows ranked again: the key values of each, its place in
    // combination order among equal keys, and whether it has a note.
    const auto ranking =
        nlohmann::ordered_json::parse(Unquoted(*entry("ranking"), false), nullptr, false);
    if (!ranking.is_object() || ranking.empty() || ranking.size() > 2)
      return fail(1, parts[0].file + " is not the output of a sweep");
    std::vector<std::string> keys;
    std::vector<SweepKey> order;
    for (const auto& [key, way] : ranking.items()) {
      keys.push_back(key);
      order.push_back({order.size(), way == "largest first"});
    }
    std::vector<size_t> csvColumns;
    size_t noteColumn = 0;
    if (!parts[0].json) {
      const std::vector<std::string_view> header = Fields(parts[0].head.back());
      noteColumn = header.size() - 1;
      for (const std::string& key : keys) {
        size_t at = header.size();
        for (size_t c = 0; c < header.size(); ++c)
          if (header[c].starts_with(key + " (")) at = c;
        if (at == header.size()) return fail(1, parts[0].file + " has no column " + key);
        csvColumns.push_back(at);
      }
    }
    std::vector<std::string> texts;
    std::vector<SweepRow> rows;
    for (const Part& p : parts) {
      Part again;
      if (const std::string e = ReadPartFile(p.file, true, again); !e.empty()) return fail(1, e);
      for (std::string& row : again.rows) {
        SweepRow r;
        r.index = rows.size();
        if (parts[0].json) {
          const auto o = nlohmann::json::parse(row, nullptr, false);
          if (!o.is_object()) return fail(1, p.file + " is not the output of a sweep");
          for (size_t i = 0; i < keys.size(); ++i)
            r.values[i] = o.contains(keys[i]) && o[keys[i]].is_number()
                              ? o[keys[i]].get<double>()
                              : std::numeric_limits<double>::quiet_NaN();
          if (!o.contains("note") || !o["note"].is_string() ||
              !o["note"].get<std::string>().empty())
            r.note = "note";
        } else {
          const std::vector<std::string_view> fields = Fields(row);
          if (fields.size() != noteColumn + 1)
            return fail(1, p.file + " is not the output of a sweep");
          for (size_t i = 0; i < keys.size(); ++i) r.values[i] = NumberOf(fields[csvColumns[i]]);
          if (!fields[noteColumn].empty()) r.note = "note";
        }
        rows.push_back(r);
        texts.push_back(std::move(row));
      }
    }
    if (entry("top")) {
      const auto top = Whole(*entry("top"));
      if (!top || order.size() != 1)
        return fail(1, parts[0].file + " is not the output of a sweep");
      KeepBest(rows, *top, order[0]);
      SortBest(rows, order[0]);
    } else {
      if (order.size() != 2) return fail(1, parts[0].file + " is not the output of a sweep");
      rows = ParetoFront(std::move(rows), order[0], order[1]);
    }
    for (const SweepRow& r : rows) append(texts[r.index]);
    out << text;
    text.clear();
  }
  if (parts[0].json) {
    out << "\n],\"evaluated\":" << evaluated << ",\"complete\":true}\n";
  } else {
    out << "# evaluated: " << evaluated << " of " << evaluated << " designs\n";
  }
  return batch::CheckedStandardOutput(out, err, prefix, 0);
}

}  // namespace box::sweep_detail
