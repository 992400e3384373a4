/*
 * Builds the text a subcommand shows: its help, its error line and its numbers. Help and error
 * lines pass through the platform helpers, while FormatNumber needs no other function here.
 */
#include "batch/args.h"

#include <charconv>

#include "platform/option_help.h"

namespace batch {

namespace {

constexpr size_t kHelpColumn = 24;  // where an option's text starts

}  // namespace

std::string FormatNumber(double v) {
  // The shortest form of a double takes at most 24 characters, so 64 leave room.
  char buf[64];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "nan";
  return std::string(buf, ptr);
}

int Fail(std::ostream& err, std::string_view prefix, const std::string& line, int status) {
  err << prefix << platform::Printable(line) << "\n";
  return status;
}

std::string HelpText(std::string_view usage, std::string_view summary,
                     std::span<const ArgSpec> table) {
  return "Usage: " + std::string(usage) + "\n" + platform::WrapHelp("", summary, 0) +
         "\nOptions:\n" + platform::OptionRows(table, kHelpColumn) +
         platform::OptionRows({&platform::kHelpOption, 1}, kHelpColumn);
}

}  // namespace batch
