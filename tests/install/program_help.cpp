/*
 * Runs a built program with --help through the shell and cuts what it prints into usage lines,
 * subcommand names and option entries. Subcommands works on what UsageLines returns, while
 * HelpOptions scans the whole text itself. Exit statuses are dropped, so a program that prints
 * nothing shows up as empty results.
 */
#include "program_help.h"

#include <regex>

#include "shell.h"
#include "tests/support/paths.h"

namespace install_test {

std::string ProgramPath(std::string_view program) {
  return testing_support::ProgramPath(program).string();
}

std::string HelpOf(std::string_view program) {
  return RunShell(Quote(ProgramPath(program)) + " --help </dev/null").output;
}

std::string HelpOf(std::string_view program, std::string_view subcommand) {
  return RunShell(Quote(ProgramPath(program)) + " " + std::string(subcommand) +
                  " --help </dev/null")
      .output;
}

std::vector<std::string> UsageLines(const std::string& help) {
  std::vector<std::string> usage;
  for (const std::string& line : Lines(help)) {
    if (usage.empty() && line.starts_with("Usage: "))
      usage.push_back(line.substr(7));
    else if (!usage.empty() && line.starts_with("       "))
      usage.push_back(line.substr(7));
    else if (!usage.empty())
      break;
  }
  return usage;
}

std::vector<std::string> Subcommands(const std::string& help) {
  std::vector<std::string> names;
  const std::vector<std::string> usage = UsageLines(help);
  for (size_t i = 1; i < usage.size(); ++i) {
    // The second word is the name: in "vortamen export FILE" the first blank is at 8, so from is 9
    // and the next blank at 15 gives "export". Without a later blank the name runs to the end.
    const size_t from = usage[i].find(' ') + 1;
    names.push_back(usage[i].substr(from, usage[i].find(' ', from) - from));
  }
  return names;
}

OptionTexts HelpOptions(const std::string& help) {
  static const std::regex optionLine(R"(^ {1,4}(-[^ ]+(?:, -[^ ]+)*)(?: {2,}(.*))?$)");
  OptionTexts options;
  std::string* text = nullptr;
  for (const std::string& line : Lines(help)) {
    std::smatch m;
    if (std::regex_match(line, m, optionLine)) {
      text = &options[m[1]];
      *text = m[2];
    } else if (text != nullptr && line.starts_with("     ")) {
      *text += " " + line;
    } else {
      text = nullptr;
    }
  }
  return options;
}

}  // namespace install_test
