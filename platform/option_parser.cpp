/*
 * Turns the argument words into named values, checked against an option table. ParseArgs goes left
 * to right and stops at the first error or at an option that ends the parse; the collected Args
 * reach the result only after a full pass. Text, Number and All then look values up by the
 * option's long name, whichever form was typed.
 */
#include "platform/option_parser.h"

#include <algorithm>

namespace platform {

std::string Args::Text(std::string_view name, std::string_view fallback) const {
  const auto it = values_.find(name);
  return it == values_.end() ? std::string(fallback) : it->second;
}

double Args::Number(std::string_view name, double fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  // Text that does not read as a number gives the fallback too, just as an absent option does.
  return ReadNumber(it->second).value_or(fallback);
}

std::vector<std::string> Args::All(std::string_view name) const {
  const auto it = lists_.find(name);
  return it == lists_.end() ? std::vector<std::string>{} : it->second;
}

ParseResult ParseArgs(std::span<const std::string_view> argv, std::span<const ArgSpec> table,
                      size_t words, const OptionSyntax& syntax) {
  ParseResult r;
  Args args;
  bool optionsEnded = false;
  auto fail = [&r](std::string line) {
    r.error = std::move(line);
    return r;
  };
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string_view a = argv[i];
    if (!optionsEnded && syntax.helpWords && (a == "--help" || a == "-h")) {
      r.help = true;
      r.ended = kHelpOption.name;
      return r;
    }
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is too short to be an option and counts as a word.
    const bool dashOption = syntax.dashOptions && a.size() >= 2 && a[0] == '-';
    if (optionsEnded || (!a.starts_with("--") && !dashOption)) {
      if (syntax.wordProblem) {
        std::string problem = syntax.wordProblem(a);
        if (!problem.empty()) return fail(std::move(problem));
      }
      if (args.Words().size() >= words) return fail("unexpected argument '" + std::string(a) + "'");
      args.MutableWords().emplace_back(a);
      continue;
    }
    const size_t eq = a.find('=');
    const bool longForm = a.starts_with("--");
    // "--size=5" has its '=' at 6, so 4 characters from 2 give "size"; a short key keeps its dash,
    // as shortName must.
    const std::string_view key =
        longForm ? a.substr(2, eq == a.npos ? a.npos : eq - 2) : a.substr(0, eq);
    const auto def = std::find_if(table.begin(), table.end(), [&](const ArgSpec& s) {
      return longForm ? s.name == key : !s.shortName.empty() && s.shortName == key;
    });
    if (def == table.end()) return fail("unknown option '" + std::string(a) + "'");
    const std::string option = "--" + std::string(def->name);
    if (def->kind == ArgKind::Flag) {
      if (eq != std::string_view::npos) return fail(option + " takes no value");
      if (def->ends) {
        r.help = def->name == kHelpOption.name;
        r.ended = def->name;
        return r;
      }
      args.Values()[std::string(def->name)] = "";
      continue;
    }
    std::string_view text;
    if (eq != std::string_view::npos) {
      // Only a next word starting with "--" is refused as a value, so "-5" can be one; ++i keeps
      // it from being parsed again.
      text = a.substr(eq + 1);
    } else if (syntax.valueInNextWord && i + 1 < argv.size() && !argv[i + 1].starts_with("--")) {
      text = argv[++i];
    } else {
      return fail(option + " needs a value: " + Accepts(*def));
    }
    if (syntax.emptyIsMissing && text.empty())
      return fail(option + " needs a value: " + Accepts(*def));
    const auto value = CheckValue(*def, text);
    if (!value) {
      if (!def->refusedAs.empty())
        return fail("unknown " + std::string(def->refusedAs) + " '" + std::string(text) +
                    "', expected " + Accepts(*def));
      return fail(option + " accepts " + Accepts(*def) + ", not '" + std::string(text) + "'");
    }
    // The last occurrence wins here, while a repeated option also keeps them all in order: after 1
    // and 2, Text gives 2 and All gives both.
    args.Values()[std::string(def->name)] = *value;
    if (def->repeated) args.Lists()[std::string(def->name)].push_back(*value);
  }
  r.args = std::move(args);
  return r;
}

ParseResult ParseArgs(std::span<const std::string_view> argv, std::span<const ArgSpec> table,
                      size_t words) {
  return ParseArgs(argv, table, words, OptionSyntax{.valueInNextWord = true, .helpWords = true});
}

}  // namespace platform
