// Runs shell commands for the install tests, and finds the build and source
// folders they work on.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace install_test {

struct CommandResult {
  int status = -1;     // the exit status; -1 when the command did not exit
  std::string output;  // what it wrote on standard output
};

// Runs `command` with /bin/sh; standard error goes where the test's goes
// unless the command redirects it.
CommandResult RunShell(const std::string& command);

// `text` quoted for the shell.
std::string Quote(std::string_view text);

// The build folder under test (SUITE_BIN_DIR) and the source folder.
std::filesystem::path BuildDir();
std::filesystem::path SourceDir();

// The lines of `text`, without their line ends.
std::vector<std::string> Lines(std::string_view text);

// The files (and symbolic links) under `root`, as paths relative to it, in
// order; with `folders`, the folders too.
std::vector<std::string> Tree(const std::filesystem::path& root, bool folders = false);

// A whole file as text.
std::string ReadText(const std::filesystem::path& p);

inline constexpr std::string_view kPrograms[] = {"vortamen", "selvaran", "morvelin", "pellanor"};

}  // namespace install_test
