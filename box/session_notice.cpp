/*
 * Turns up to two reasons into sentences, wraps them and shows them in one window.
 * SessionNoticeLines chooses the sentences by which reasons are present, and AppendWrapped adds
 * each to the same list, so a sentence always starts on a new line.
 */
#include "box/session_notice.h"

#include <algorithm>
#include <string_view>

namespace box {

namespace {

// `text` broken at blanks into lines of at most `width` characters (a word
// longer than that is cut).
void AppendWrapped(std::vector<std::string>& lines, std::string_view text, size_t width) {
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    // For the last word find returns npos, which min brings back to the text's end; `at` then
    // passes the end and the loop stops.
    const size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    // `width` must be above 0, or the word would never shrink. At width 70, a 150-character word
    // gives two full lines and leaves 10 characters that later words can join.
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    // The 1 is the joining blank: at width 10, "session" takes "is" (7 + 1 + 2) but not "file"
    // (12).
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> SessionNoticeLines(const std::string& readProblem,
                                            const std::string& writeProblem) {
  std::vector<std::string> sentences;
  // Tested before the case of two reasons, which would also match and print the same reason twice.
  if (!readProblem.empty() && readProblem == writeProblem) {
    sentences = {"Session file cannot be read or saved: " + readProblem + ".",
                 "The built-in systems are shown, and changes will be lost."};
  } else if (!readProblem.empty() && !writeProblem.empty()) {
    sentences = {"Session file cannot be read: " + readProblem + ".",
                 "It cannot be saved either: " + writeProblem + ".",
                 "The built-in systems are shown, and changes will be lost."};
  } else if (!readProblem.empty()) {
    sentences = {"Session file cannot be read: " + readProblem + ".",
                 "The built-in systems are shown; the file is kept as a backup."};
  } else if (!writeProblem.empty()) {
    sentences = {"Session file cannot be saved: " + writeProblem + ".",
                 "Changes will be lost when the program ends."};
  }
  std::vector<std::string> lines;
  for (const std::string& s : sentences) AppendWrapped(lines, s, kNoticeWidth);
  return lines;
}

void NoticeSessionProblems(tui::Ui& ui, const box::BoxSession& session) {
  std::vector<std::string> lines =
      SessionNoticeLines(session.ReadProblem(), session.WriteProblem());
  if (lines.empty()) return;
  // The first line sets the window's width.
  size_t width = 0;
  for (const std::string& l : lines) width = std::max(width, l.size());
  lines[0].resize(std::max(lines[0].size(), width), ' ');
  // The views point into the strings of `lines`, so they are made after the padding, which can
  // move the first line's characters.
  std::vector<std::string_view> views(lines.begin(), lines.end());
  tui::ShowHelp(ui, views, tui::kTopicX, tui::kTopicY);
}

}  // namespace box
