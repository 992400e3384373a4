// The measured drivers in the interactive program: the notices at start
// about files that could not be used, and the Zobel item.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "pellanor/program.h"
#include "tui/data_window.h"
#include "tui/help.h"

namespace pellanor {

namespace {

// Where the notices stand: the frame's top-left corner, and their widest
// line (the longest a message window shows).
constexpr int kNoticeX = 8, kNoticeY = 12;
constexpr size_t kNoticeWidth = tui::kHelpLineLength;

// `text` broken at blanks into lines of at most kNoticeWidth characters
// (a longer word, a file's path, cut after a '/' where it can be), at most
// four.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    while (word.size() > kNoticeWidth) {
      if (!line.empty()) lines.push_back(line), line.clear();
      const size_t slash = word.rfind('/', kNoticeWidth - 1);
      const size_t cut = slash != std::string::npos && slash > 0 ? slash + 1 : kNoticeWidth;
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    if (!line.empty() && line.size() + 1 + word.size() > kNoticeWidth)
      lines.push_back(line), line.clear();
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > tui::kMaxHelpLines) {
    lines.resize(tui::kMaxHelpLines);
    lines.back() = lines.back().substr(0, kNoticeWidth - 3) + "...";
  }
  return lines;
}

// Characters, not bytes, of UTF-8 text.
size_t Characters(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

void ShowLines(tui::Ui& ui, const std::vector<std::string>& lines) {
  std::vector<std::string_view> views(lines.begin(), lines.end());
  // The first line sets the window's width: pad it to the longest.
  size_t widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, Characters(l));
  std::string first = lines.empty() ? std::string() : lines[0];
  while (Characters(first) < widest) first += ' ';
  if (!views.empty()) views[0] = first;
  tui::ShowHelp(ui, views, kNoticeX, kNoticeY);
}

std::string Fixed(double value, int decimals) {
  return tui::RealText(value, decimals).value_or("?");
}

}  // namespace

void Program::ShowNotices() {
  for (std::string notice : notices_) {
    // File names are shown as far as they are plain text.
    for (char& c : notice)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    ShowLines(ui_, Wrapped(notice));
  }
}

void Program::ChooseZobel() {
  bool any = false;
  std::vector<std::string> lines{""};
  for (int w = 0; w < kWayCount; ++w) {
    const MeasuredDriver& d = drivers_.way[w];
    if (!d.impedance) continue;
    std::string name(kWayNames[w]);
    name.resize(9, ' ');
    if (d.zobel) {
      any = true;
      lines.push_back(name + "R = " + Fixed(d.zobel->R, 2) +
                      " Ω   C = " + Fixed(d.zobel->C * 1e6, 2) + " µF");
    } else {
      lines.push_back(name + "no voice-coil rise in its ZMA: no Zobel");
    }
  }
  if (any) drivers_.zobel = !drivers_.zobel;
  lines[0] = !any             ? "No Zobel: the measured impedances show no rise."
             : drivers_.zobel ? "Zobels across the drivers: connected."
                              : "Zobels across the drivers: not connected.";
  ShowLines(ui_, lines);
}

}  // namespace pellanor
