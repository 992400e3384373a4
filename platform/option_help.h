// The one help writer for options: the rows --help gives the options of a
// table (platform/option_table.h), for the programs and the subcommands, and
// the line breaking every help text shares.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/option_table.h"

namespace platform {

// `text` broken at blanks into lines of at most 80 columns, the first
// beginning with `first`, the others indented by `indent` columns; each
// line ends with a line feed.
std::string WrapHelp(std::string first, std::string_view text, size_t indent);

// One row per option of `table`: "  -h, --help", "  --name=VALUE", then its
// help from column `column` (further lines indented as far), with what a
// number, range, choice or letters option accepts in brackets after it.
std::string OptionRows(std::span<const ArgSpec> table, size_t column);

// `text` with every control character (below 0x20, and 0x7F) shown as '?':
// an argument quoted in a message must not reach the terminal as one.
std::string Printable(std::string text);

}  // namespace platform
