// A program's --help as the install tests read it.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace install_test {

// The program's executable in the build.
std::string ProgramPath(std::string_view program);

// What `program --help` prints.
std::string HelpOf(std::string_view program);

// The usage lines of a --help text without "Usage: " and the indent: the
// program's own first, then one for each subcommand.
std::vector<std::string> UsageLines(const std::string& help);

// The subcommands a --help text's usage lines name ("export", "plot").
std::vector<std::string> Subcommands(const std::string& help);

// What `program subcommand --help` prints.
std::string HelpOf(std::string_view program, std::string_view subcommand);

// Option entries, each its heading as listed ("--adapter=KIND",
// "-h, --help") with the text that explains it.
using OptionTexts = std::map<std::string, std::string>;

// The options of a --help text: lines indented by one to four blanks that
// begin with "-", each with the more indented lines that follow it.
OptionTexts HelpOptions(const std::string& help);

}  // namespace install_test
