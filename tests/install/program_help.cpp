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
