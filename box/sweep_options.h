// The command line of `PROGRAM sweep`: the program's own choices (a box
// type), an option for every value a user enters in a system, by the field
// table's export name in lower case (`--vb`, `--fbf`, `--linelength`; any
// case is taken, and a program may give a field a name of its own, as
// vortamen's `--vent-diameter`), each one value or FROM:TO:STEP within what
// the field's window holds, and the options every sweep has.
#pragma once
#include <cctype>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/args.h"
#include "box/field_table.h"

namespace box {

// A program's own choice of a coded field (vortamen's --type): the field it
// sets and the word for each code.
struct SweepChoice {
  std::string_view option;                              // "type"
  std::string_view field;                               // "BoxType"
  std::vector<std::pair<std::string_view, int>> words;  // {"closed", 2}, ...
  std::string_view help;
  bool needed = false;  // must be given (else the base system's code)
};

// The name a program gives a field's option in place of the lower-case
// export name (which is still taken).
struct SweepFieldName {
  std::string_view field;   // "VentDiameter"
  std::string_view option;  // "vent-diameter"
};

// The options every sweep has besides the fields and choices, in --help's
// order: before the fields (the session and driver) and after them.
std::span<const batch::ArgSpec> SweepSourceOptions();
std::span<const batch::ArgSpec> SweepCommonOptions();

// Lower case of an ASCII text.
std::string LowerCase(std::string_view text);

// The option table of a program's sweep.
class SweepOptionTable {
 public:
  template <class Slot>
  SweepOptionTable(std::span<const Field<Slot>> rows, std::span<const SweepChoice> choices,
                   std::span<const SweepFieldName> names, std::string_view byNames) {
    for (const SweepChoice& c : choices) {
      std::string words;
      for (const auto& [word, code] : c.words)
        words += (words.empty() ? "" : "|") + std::string(word);
      specs_.push_back({c.option, batch::ArgKind::Choice, 0, 0, Keep(words), c.help, "WORD"});
    }
    for (const batch::ArgSpec& s : SweepSourceOptions()) specs_.push_back(s);
    for (size_t i = 0; i < rows.size(); ++i) {
      const Field<Slot>& f = rows[i];
      if (f.role != Role::Entered || f.member.kind == FieldKind::Id) continue;
      bool chosenElsewhere = false;
      for (const SweepChoice& c : choices) chosenElsewhere = chosenElsewhere || c.field == f.name;
      if (chosenElsewhere) continue;
      const std::string exportName(f.ExportName());
      std::string option = LowerCase(exportName);
      for (const SweepFieldName& n : names)
        if (n.field == f.name) option = std::string(n.option);
      const bool coded = f.member.kind != FieldKind::Real;
      std::string help = exportName;
      if (!f.unit.empty())
        help += coded ? ": " + std::string(f.unit) : " in " + std::string(f.unit);
      if (coded) help += ", whole numbers";
      fields_.push_back({Keep(option), LowerCase(exportName), i});
      specs_.push_back({fields_.back().option, batch::ArgKind::Range, f.min, f.max, "", Keep(help),
                        "FROM:TO:STEP"});
    }
    for (const batch::ArgSpec& s : SweepCommonOptions()) {
      specs_.push_back(s);
      if (s.name == "by") specs_.back().choices = Keep(std::string(byNames));
    }
  }
  SweepOptionTable(const SweepOptionTable&) = delete;
  SweepOptionTable& operator=(const SweepOptionTable&) = delete;

  std::span<const batch::ArgSpec> ArgSpecs() const { return specs_; }

  // A field's option: its name, the lower-case export name also taken, and
  // the field's row in the table.
  struct FieldOption {
    std::string_view option;
    std::string exportName;
    size_t row = 0;
  };
  const std::vector<FieldOption>& Fields() const { return fields_; }

  // The arguments with each field option under its name, whatever the case
  // or name (of the two) it was given by.
  std::vector<std::string> Normalised(std::span<const std::string_view> argv) const;

 private:
  std::string_view Keep(std::string text) {
    storage_.push_back(std::move(text));
    return storage_.back();
  }

  std::deque<std::string> storage_;
  std::vector<batch::ArgSpec> specs_;
  std::vector<FieldOption> fields_;
};

}  // namespace box
