// `PROGRAM sweep` of every box program: the designs of a base system (a
// session's system, a library driver, the options) with some of its fields
// swept, each evaluated by the program's model into one row; the rows all,
// or the best by a column, or the front of two columns, or those that meet
// conditions; the whole sweep or one of N equal parts of it, and the parts'
// outputs put together again (--merge).
//
// A program gives its record's field table, its own choices (a box type),
// which fields apply to which choices, and its model of the designs; the
// options, the session, the driver, the drive, the ranges, the ranking, the
// conditions, the parts and the text are the same in every program.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/args.h"
#include "batch/descriptor_stream.h"
#include "box/export.h"
#include "box/export_values.h"
#include "box/field_table.h"
#include "box/field_window.h"
#include "box/sweep_engine.h"
#include "box/sweep_options.h"
#include "box/sweep_space.h"
#include "core/air.h"
#include "platform/options.h"

namespace box {

// What the command learns from the process it runs in.
struct SweepTerminal {
  std::function<int()> interrupted;  // the signal that asks to stop, or 0
  bool progress = false;             // standard error is a terminal
};

// What a program's model is given: the designs and the drive.
template <class Slot>
struct SweepInputs {
  DesignSpace<Slot> space;
  core::AirConditions air;
  double watts = 0.0;   // the drive for the air speeds and excursions
  double splAt = 40.0;  // Hz, the maximum SPL's frequency
  bool exact = false;   // every row from the exact model
};

// What a program's model gives: the table's columns, the rows of any
// combinations, and the export's view of a design for its curves.
struct SweepModel {
  std::vector<SweepColumn> columns;
  std::function<void(uint64_t first, size_t count, SweepRow* rows)> compute;
  std::function<ExportSource(uint64_t index)> source;
};

// The sweep subcommand of a program whose sweep takes the fields by their
// names and needs no choice of its own.
inline constexpr platform::Subcommand kFieldSweepSubcommand{
    "sweep", "--NAME=FROM:TO:STEP... [options]",
    "writes a row of results for every combination of the values given without a terminal"};

// An option of a value only some systems have (a vent's tuning): whether
// the base system has it, and for which systems it is, as its refusal ends
// ("--type=vented").
template <class Slot>
struct SweepOptionRule {
  std::string_view option;
  bool (*applies)(const Slot& base);
  std::string_view isFor;
};

template <class Slot>
struct BoxSweepDef {
  BoxProgramDef exportDef;  // the program's name, session file and export
  std::span<const Field<Slot>> rows{};
  Slot (*decode)(std::span<const uint8_t> record) = nullptr;
  core::AirConditions (*air)() = nullptr;
  std::vector<SweepChoice> choices{};
  std::vector<SweepFieldName> names{};
  // The options that must be given ("vb").
  std::vector<std::string_view> needed{};
  // The options of values only some systems have.
  std::span<const SweepOptionRule<Slot>> rules{};
  std::string_view usage{};    // "--type=closed|vented|pr --vb=FROM:TO:STEP [options]"
  std::string_view summary{};  // the --help text's paragraph
  std::string_view byNames{};  // every column name a sweep can have, '|' between them
  std::function<SweepModel(const SweepInputs<Slot>&)> model{};
};

// The command's steps that do not depend on the record.
namespace sweep_detail {

int Fail(std::ostream& err, const std::string& prefix, const std::string& line, int status);
// "--merge FILES...": the files after it (and true), or false without it.
bool MergeWords(std::span<const std::string_view> argv, std::vector<std::string>& files,
                std::string& error);
int RunMerge(std::string_view program, const std::vector<std::string>& files, std::ostream& out,
             std::ostream& err);

// What the options choose besides the designs, and the run that follows.
struct Choices {
  SweepFormat format = SweepFormat::Csv;
  unsigned jobs = 1;
  uint64_t first = 0, count = 0;  // the part's combinations
  std::string part;               // "K/N", or empty
};
std::string ReadPart(const batch::Args& args, uint64_t total, Choices& c);

struct Run {
  std::string program;
  const batch::Args* args = nullptr;
  SweepModel model;
  SweepHeader header;  // the program's members, then the command's are added
  uint64_t total = 0;
  double watts = 0.0, volts = 0.0;
  std::string sessionNote;
};
int RunSweep(Run& run, std::ostream& out, std::ostream& err, const SweepTerminal& terminal);

// JSON text of named values, "NAME (unit)": value.
std::string ValuesJson(const std::vector<NamedValue>& values);
std::string AirJson(const core::AirConditions& air);

}  // namespace sweep_detail

// The option table of a program's sweep.
template <class Slot>
const SweepOptionTable& SweepOptionsOf(const BoxSweepDef<Slot>& def) {
  static const SweepOptionTable table(def.rows, def.choices, def.names, def.byNames);
  return table;
}

template <class Slot>
int RunBoxSweep(const BoxSweepDef<Slot>& def, std::span<const std::string_view> argv,
                std::ostream& out, std::ostream& err, const SweepTerminal& terminal) {
  const std::string program(def.exportDef.program);
  const std::string prefix = program + " sweep: ";
  auto fail = [&](int status, const std::string& line) {
    return sweep_detail::Fail(err, prefix, line, status);
  };
  {
    std::vector<std::string> files;
    std::string error;
    if (sweep_detail::MergeWords(argv, files, error)) {
      if (!error.empty()) return fail(2, error);
      return sweep_detail::RunMerge(program, files, out, err);
    }
  }
  const SweepOptionTable& table = SweepOptionsOf(def);
  const std::vector<std::string> words = table.Normalised(argv);
  const std::vector<std::string_view> views(words.begin(), words.end());
  const batch::ParseResult parsed = batch::ParseArgs(views, table.ArgSpecs());
  if (parsed.help) {
    out << batch::HelpText(program + " sweep " + std::string(def.usage), def.summary,
                           table.ArgSpecs());
    return batch::CheckedStandardOutput(out, err, prefix, 0);
  }
  if (!parsed.args) return fail(2, parsed.error + " (try --help)");
  const batch::Args& args = *parsed.args;
  for (const SweepChoice& c : def.choices) {
    if (!c.needed || args.Has(c.option)) continue;
    std::string choices;
    for (const auto& [word, code] : c.words)
      choices += (choices.empty() ? "" : "|") + std::string(word);
    return fail(2, "--" + std::string(c.option) + " is needed: " + choices);
  }
  for (std::string_view name : def.needed) {
    if (args.Has(name)) continue;
    for (const batch::ArgSpec& s : table.ArgSpecs())
      if (s.name == name)
        return fail(2, "--" + std::string(name) + " is needed: " + batch::Accepts(s));
  }
  if (args.Text("system", "A").size() != 1)
    return fail(2, "--system accepts one letter from A to D, not '" + args.Text("system") + "'");

  // The session file or design is read, never written; the library's driver
  // goes into it, then the --set values.
  const SessionInput session = ReadSystemsOf(def.exportDef, args);
  if (!session.failure.empty()) return fail(session.status, session.failure);
  std::vector<std::vector<uint8_t>> records = session.records;
  int status = 0;
  if (!PutChosenDriver(def.exportDef, args, records, err, prefix, status)) return status;
  if (const std::string set = ApplySetsOf(def.exportDef, args, records); !set.empty())
    return fail(2, set);
  Slot base = def.decode(records[static_cast<size_t>(args.Text("system", "A")[0] - 'A')]);
  const core::AirConditions air = def.air();

  // The choices, then the fields.
  std::vector<std::pair<std::string, std::string>> chosen;  // option, word
  for (const SweepChoice& c : def.choices) {
    const Field<Slot>* row = nullptr;
    for (const Field<Slot>& f : def.rows)
      if (f.name == c.field) row = &f;
    if (row == nullptr) continue;
    if (args.Has(c.option)) {
      for (const auto& [word, code] : c.words)
        if (word == args.Text(c.option)) StoreShown(*row, base, code, air);
    }
    const double code = Shown(*row, base, air);
    std::string word;
    for (const auto& [w, v] : c.words)
      if (v == code) word = w;
    chosen.emplace_back(std::string(c.option), word);
  }
  // Why an option (by its name) is of no use to the base system, as the end
  // of its refusal; empty when it is.
  auto refusal = [&](std::string_view option) {
    for (const SweepOptionRule<Slot>& r : def.rules)
      if (r.option == option && !r.applies(base)) return "is for " + std::string(r.isFor);
    return std::string();
  };
  for (const SweepChoice& c : def.choices) {
    if (!args.Has(c.option)) continue;
    const std::string why = refusal(c.option);
    if (!why.empty()) return fail(2, "--" + std::string(c.option) + " " + why);
  }
  std::vector<SweptField<Slot>> fields;
  for (const SweepOptionTable::FieldOption& o : table.Fields()) {
    if (!args.Has(o.option)) continue;
    const Field<Slot>& row = def.rows[o.row];
    if (const std::string why = refusal(o.option); !why.empty())
      return fail(2, "--" + std::string(o.option) + " " + why);
    const batch::Range range = *batch::ReadRange(args.Text(o.option));
    if (row.member.kind != FieldKind::Real) {
      bool whole = true;
      for (size_t i = 0; i < range.count && whole; ++i) {
        const double v = range.At(i);
        whole = std::floor(v) == v &&
                (row.codes == 0 || (v < 32 && (row.codes >> static_cast<int>(v) & 1u) != 0));
      }
      if (!whole)
        return fail(2, "--" + std::string(o.option) + " accepts whole numbers from " +
                           batch::FormatNumber(row.min) + " to " + batch::FormatNumber(row.max) +
                           ", not '" + args.Text(o.option) + "'");
    }
    fields.push_back({&row, range});
  }
  // The count of designs stays exact as a JSON number (a double) reads it.
  constexpr double kMaxDesigns = 9007199254740992.0;  // 2^53
  double designs = 1.0;
  std::string named;
  for (const SweptField<Slot>& f : fields) {
    designs *= static_cast<double>(f.range.count);
    if (f.range.count > 1)
      named += (named.empty() ? "--" : " and --") + LowerCase(f.row->ExportName());
  }
  if (designs > kMaxDesigns)
    return fail(2, named + " give more than " + std::to_string(uint64_t{1} << 53) + " designs");

  SweepInputs<Slot> inputs;
  inputs.space = DesignSpace<Slot>(base, std::move(fields), air);
  inputs.air = air;
  // The drive: at most the smallest PE of the designs.
  double smallestPE = inputs.space.Base().driver.PE;
  for (const SweptField<Slot>& f : inputs.space.Fields())
    if (f.row->name == "PE") smallestPE = f.range.At(0);
  const WattsLimits limits = LimitsFor(smallestPE);
  inputs.watts = args.Number("watts", limits.start);
  if (inputs.watts > limits.max)
    return fail(2, "--watts accepts a number from 0.1 to " + batch::FormatNumber(limits.max) +
                       " (the driver's PE), not '" + args.Text("watts") + "'");
  inputs.splAt = args.Number("spl-at", 40.0);
  inputs.exact = args.Has("exact");

  sweep_detail::Run run;
  run.program = program;
  run.args = &args;
  run.model = def.model(inputs);
  run.total = inputs.space.Count();
  run.watts = inputs.watts;
  bool reSwept = false;
  for (const SweptField<Slot>& f : inputs.space.Fields())
    reSwept = reSwept || (f.row->name == "RE" && f.range.count > 1);
  run.volts = reSwept ? std::nan("") : std::sqrt(inputs.watts * inputs.space.Base().driver.RE);
  run.sessionNote = session.note;

  // The header's members from the program's records: the choices, the
  // driver, the base system's other inputs, the air and the ranges.
  SweepHeader& h = run.header;
  for (const auto& [option, word] : chosen) h.push_back({option, JsonPrintable(word), true});
  const Slot& b = inputs.space.Base();
  std::vector<NamedValue> driverValues, systemValues;
  for (const Field<Slot>& f : def.rows) {
    if (f.role != Role::Entered || f.member.kind == FieldKind::Id) continue;
    bool isChoice = false;
    for (const SweepChoice& c : def.choices) isChoice = isChoice || c.field == f.name;
    if (isChoice) continue;
    const NamedValue v{std::string(f.ExportName()), std::string(f.unit), Shown(f, b, air)};
    (f.window == kDriverWindow ? driverValues : systemValues).push_back(v);
  }
  std::string driver = "{\"id\":" + JsonPrintable(DriverName(b.driver));
  const std::string values = sweep_detail::ValuesJson(driverValues);
  if (values.size() > 2) driver += "," + values.substr(1, values.size() - 2);
  driver += "}";
  h.push_back({"driver", driver, true});
  h.push_back({"system", sweep_detail::ValuesJson(systemValues), true});
  h.push_back({"air", sweep_detail::AirJson(air), true});
  // The fields of more than one value (those of one are the base's).
  std::string swept = "{";
  for (const SweptField<Slot>& f : inputs.space.Fields()) {
    if (f.range.count == 1) continue;
    const std::string key = std::string(f.row->ExportName()) +
                            (f.row->unit.empty() || f.row->member.kind != FieldKind::Real
                                 ? ""
                                 : " (" + std::string(f.row->unit) + ")");
    swept += (swept.size() > 1 ? "," : "") + JsonPrintable(key) + ":";
    const batch::Range& r = f.range;
    swept += JsonPrintable(batch::FormatNumber(r.from) + ":" + batch::FormatNumber(r.to) + ":" +
                           batch::FormatNumber(r.step));
  }
  swept += "}";
  h.push_back({"swept", swept, true});
  return sweep_detail::RunSweep(run, out, err, terminal);
}

// The model of a program that works its rows out one design at a time:
// `rows.Compute(index, row)` fills the row of a combination, and a design's
// export is `source(design, 0)`, as of system A.
template <class Rows, class Slot>
SweepModel ModelOfRows(Rows rows, std::vector<SweepColumn> columns,
                       ExportSource (*source)(const Slot& design, size_t slot)) {
  auto shared = std::make_shared<const Rows>(std::move(rows));
  SweepModel m;
  m.columns = std::move(columns);
  m.compute = [shared](uint64_t first, size_t count, SweepRow* out) {
    for (size_t i = 0; i < count; ++i) shared->Compute(first + i, out[i]);
  };
  m.source = [shared, source](uint64_t index) { return source(shared->in.space.Design(index), 0); };
  return m;
}

// The columns of the fields of a design space: every field given, in the
// table's order, under its export name and unit (as its window shows it);
// with `onlySwept`, those of more than one value.
template <class Slot>
std::vector<SweepColumn> FieldColumns(const DesignSpace<Slot>& space, bool onlySwept) {
  std::vector<SweepColumn> columns;
  for (const SweptField<Slot>& f : space.Fields()) {
    if (onlySwept && f.range.count == 1) continue;
    columns.push_back({std::string(f.row->ExportName()), std::string(f.row->unit),
                       std::string(f.row->ExportName()), false, false});
  }
  return columns;
}

}  // namespace box
