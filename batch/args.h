// The options of a program's subcommands (export, plot, ...): each
// subcommand's table of the one form and the one parser
// (platform/option_table.h, platform/option_parser.h), spelled as the
// subcommands spell them; their --help text, and their error line.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "platform/option_parser.h"
#include "platform/option_table.h"

namespace batch {

using platform::Accepts;
using platform::ArgKind;
using platform::Args;
using platform::ArgSpec;
using platform::kMaxRangeValues;
using platform::ParseArgs;
using platform::ParseResult;
using platform::Range;
using platform::ReadRange;
using platform::ValueName;

// The usage text of a subcommand: `usage`, `summary`, then each option with
// its help and -h, --help last.
std::string HelpText(std::string_view usage, std::string_view summary,
                     std::span<const ArgSpec> table);

// Writes a subcommand's error line (`prefix` then `line`, with any control
// character of a quoted argument shown as '?') and returns `status`.
int Fail(std::ostream& err, std::string_view prefix, const std::string& line, int status);

// A number as text that reads back to the same double, with '.' as the
// decimal point whatever the locale.
std::string FormatNumber(double v);

}  // namespace batch
