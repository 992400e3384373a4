/*
 * Lays out option help: OptionRows turns each table entry into a padded heading and a help text,
 * and WrapHelp breaks them into lines.
 */
#include "platform/option_help.h"

#include <algorithm>
#include <sstream>

namespace platform {

namespace {

constexpr size_t kHelpWidth = 80;

// Whether --help says in brackets what the option accepts: a file name, a
// key and a word say it by their value's name and help.
bool SaysWhatItAccepts(const ArgSpec& s) {
  return s.kind != ArgKind::Flag && s.kind != ArgKind::Text && s.kind != ArgKind::Key &&
         s.kind != ArgKind::Word;
}

}  // namespace

std::string WrapHelp(std::string first, std::string_view text, size_t indent) {
  std::string out;
  std::string line = std::move(first);
  bool lineHasWord = !line.empty() && line.back() != ' ';
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    const size_t room = line.size() + (lineHasWord ? 1 : 0) + word.size();
    // A word is never split: 76 columns plus a blank and 3 letters make 80 and fit, 4 letters
    // start a new line.
    if (lineHasWord && room > kHelpWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
  }
  return out + line + "\n";
}

std::string OptionRows(std::span<const ArgSpec> table, size_t column) {
  std::string out;
  for (const ArgSpec& s : table) {
    std::string heading = "  ";
    if (!s.shortName.empty()) heading += std::string(s.shortName) + ", ";
    heading += "--" + std::string(s.name);
    if (s.kind != ArgKind::Flag) heading += "=" + ValueName(s);
    // The trailing blanks tell WrapHelp no separator is due. With column 30, a heading of 12 pads
    // to 30, one of 29 to 31.
    heading.resize(std::max(heading.size() + 2, column), ' ');
    std::string text(s.help);
    if (SaysWhatItAccepts(s)) text += " (" + Accepts(s) + ")";
    out += WrapHelp(heading, text, column);
  }
  return out;
}

std::string Printable(std::string text) {
  // Without the cast, a signed char would make bytes from 0x80 up negative, and UTF-8 letters
  // would become '?'.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace platform
