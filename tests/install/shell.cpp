/*
 * Runs commands through a pipe and gives the tests their output and exit status, with helpers for
 * quoting, splitting text into lines and listing or reading files.
 */
#include "shell.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

namespace install_test {

CommandResult RunShell(const std::string& command) {
  CommandResult r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer;
  size_t n;
  // Reading to the end before pclose keeps a command with much output from blocking on a full
  // pipe.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    r.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  if (status != -1 && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

std::string Quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and
    // reopens it: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::filesystem::path BuildDir() {
  return testing_support::BuildDir();
}

std::filesystem::path SourceDir() {
  return SUITE_SOURCE_DIR;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  // A final newline adds no empty line: "a\n" gives one line, "a\n\nb" three.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> Tree(const std::filesystem::path& root, bool folders) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // is_directory follows links, so the second test keeps a link to a folder in the list.
    if (!folders && it->is_directory(ec) && !it->is_symlink(ec)) continue;
    paths.push_back(std::filesystem::relative(it->path(), root).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string ReadText(const std::filesystem::path& p) {
  const std::vector<uint8_t> bytes = testing_support::ReadBytes(p);
  return {bytes.begin(), bytes.end()};
}

}  // namespace install_test
