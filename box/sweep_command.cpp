/*
 * Carries out a sweep whose options are parsed and whose model is built, and holds the steps that
 * need no record type. RunBoxSweep first tries MergeWords, since a merge takes file names and no
 * sweep options; otherwise it fills a Run and calls RunSweep. That checks the choice of rows, the
 * conditions, the part and the curves, builds the header, and hands it all to RunSweepWork as one
 * SweepWork. Its lambdas, the table and the CurveWriter are locals that the work refers to, so
 * they must outlive that call. Helpers report a refusal as text, empty for success, and RunSweep
 * turns it into an exit status.
 */
#include "box/sweep_command.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "batch/descriptor_stream.h"
#include "batch/output.h"
#include "batch/parallel.h"
#include "box/export_csv.h"
#include "box/sweep_constraints.h"
#include "core/grid.h"

namespace box::sweep_detail {

namespace {

// Strict: the whole text must be decimal digits that fit 64 bits. "3x", "-1", " 3" and empty text
// all give nullopt, so ReadPart needs no checks of its own for them.
std::optional<uint64_t> Whole(std::string_view text) {
  uint64_t v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// The export's curves of the rows' designs on the plot's grid, at the drive.
struct CurveWriter {
  // Borrowed, like `out`; neither is tested for null, so RunSweep sets both before the work
  // starts.
  const SweepModel* model = nullptr;
  double watts = 0.0;
  SweepFormat format = SweepFormat::Json;
  std::string folder;  // CSV: a file per design
  std::ostream* out = nullptr;
  std::string failure;  // a file that could not be written

  // For JSON, returns the members "frequencies" and "curves" without enclosing braces, so they
  // must go inside an object that is already open. For CSV, writes one file per row and returns
  // empty text; an error is left in `failure`.
  std::string operator()(std::span<const SweepRow> rows) {
    const core::GridArray& grid = core::FrequencyGrid();
    // The loop tests `failure` each time round, so the first file that fails ends the writing;
    // files committed before it stay.
    if (format == SweepFormat::Csv) {
      const std::string digits = std::to_string(rows.size());
      for (size_t i = 0; i < rows.size() && failure.empty(); ++i) {
        const ExportSource s = model->source(rows[i].index);
        // The voltage that puts `watts` into this design's own RE, taken per row because RE may be
        // swept: 1 W into 6.25 ohms gives 2.5 V.
        const double V = std::sqrt(watts * s.driver.RE);
        std::string number = std::to_string(i + 1);
        // Zeros pad the number to the width of the row count, so names sort in row order: with 120
        // rows, row 7 becomes row-007.csv.
        number.insert(0, digits.size() - number.size(), '0');
        const std::string path =
            (std::filesystem::path(folder) / ("row-" + number + ".csv")).string();
        batch::ResultFile file(path, *out);
        const char letter = 'A';
        WriteCsvOfSystems(file, std::span(&s, 1), std::span(&letter, 1), grid, V, 1);
        // Commit's text is kept rather than returned, because the return value is reserved for
        // output text; RunSweep looks at it after the work ends.
        failure = file.Commit();
      }
      return {};
    }
    std::string text = "\"frequencies\":[";
    for (size_t k = 0; k < grid.size(); ++k) text += (k ? "," : "") + JsonNumber(grid[k]);
    text += "],\"curves\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
      const ExportSource s = model->source(rows[i].index);
      const double V = std::sqrt(watts * s.driver.RE);
      text += i ? ",\n{" : "\n{";
      text += "\"row\":" + std::to_string(i + 1) + ",\"curves\":{";
      const std::vector<ExportCurve> curves = SystemCurvesOn(s, grid, V);
      for (size_t c = 0; c < curves.size(); ++c) {
        text += (c ? "," : "") + JsonPrintable(curves[c].name) +
                ":{\"unit\":" + JsonPrintable(curves[c].unit) + ",\"values\":[";
        for (size_t k = 0; k < curves[c].values.size(); ++k)
          text += (k ? "," : "") + JsonNumber(curves[c].values[k]);
        text += "]}";
      }
      text += "}}";
    }
    text += "\n]";
    return text;
  }
};

}  // namespace

int Fail(std::ostream& err, const std::string& prefix, const std::string& line, int status) {
  return batch::Fail(err, prefix, line, status);
}

// True means that this is a merge, even a faulty one, so the caller must look at `error` before
// using `files`.
bool MergeWords(std::span<const std::string_view> argv, std::vector<std::string>& files,
                std::string& error) {
  size_t at = argv.size();
  // A help word before any "--" wins even after --merge, and returning false leaves it to the
  // ordinary parser. Words from "--" on are not searched.
  for (size_t i = 0; i < argv.size() && argv[i] != "--"; ++i) {
    if (argv[i] == "--help" || argv[i] == "-h") return false;
    if (argv[i] == "--merge" && at == argv.size()) at = i;
  }
  if (at == argv.size()) return false;
  for (size_t i = 0; i < argv.size(); ++i) {
    if (i == at) continue;
    // Anything before --merge is refused, even a plain file name, and so is any later word that
    // begins with "--", a second --merge included.
    if (i < at || argv[i].starts_with("--")) {
      error = "--merge takes only the files of the parts, not '" + std::string(argv[i]) + "'";
      return true;
    }
    files.emplace_back(argv[i]);
  }
  if (files.empty()) error = "--merge needs the files of the parts: --merge FILES...";
  return true;
}

// Sets the range to the whole sweep first, so without --part `c.part` stays empty and no "part"
// member is written to the header.
std::string ReadPart(const batch::Args& args, uint64_t total, Choices& c) {
  c.first = 0;
  c.count = total;
  if (!args.Has("part")) return {};
  const std::string text = args.Text("part");
  const size_t slash = text.find('/');
  const auto k =
      slash == std::string::npos ? std::nullopt : Whole(std::string_view(text).substr(0, slash));
  const auto n =
      slash == std::string::npos ? std::nullopt : Whole(std::string_view(text).substr(slash + 1));
  // The null tests must come first, as the rest dereferences both. Together, 1 <= K and K <= N
  // rule out N = 0, which would divide by zero below.
  if (!k || !n || *k < 1 || *k > *n || *n > 1000000)
    return "--part accepts K/N with 1 <= K <= N <= 1000000, not '" + text + "'";
  // Part k of n: total/n combinations, one more for the first total%n parts.
  const uint64_t size = total / *n, extra = total % *n, before = *k - 1;
  // Each earlier part that took an extra design moves the start by one. For 10 designs in 3 parts,
  // size is 3 and extra 1: the parts start at 0, 4 and 7 with 4, 3 and 3 designs. With more parts
  // than designs, the last ones have a count of 0.
  c.first = before * size + std::min(before, extra);
  c.count = size + (before < extra ? 1 : 0);
  c.part = std::to_string(*k) + "/" + std::to_string(*n);
  return {};
}

// No values give "{}". RunBoxSweep relies on the outer braces being the first and last characters
// when it splices these members into the driver's object.
std::string ValuesJson(const std::vector<NamedValue>& values) {
  std::string s = "{";
  for (const NamedValue& v : values) {
    const std::string key = v.unit.empty() ? v.name : v.name + " (" + v.unit + ")";
    s += (s.size() > 1 ? "," : "") + JsonPrintable(key) + ":" + JsonNumber(v.value);
  }
  return s + "}";
}

// The pressure is scaled by 1000 to match its unit: a stored 0.76 is written as 760 mm Hg.
std::string AirJson(const core::AirConditions& air) {
  return ValuesJson({{"temperature", "C", air.T},
                     {"pressure", "mm Hg", air.P * 1000.0},
                     {"density", "kg/m3", air.AirDensity},
                     {"sound speed", "m/s", air.SoundSpeed}});
}

int RunSweep(Run& run, std::ostream& out, std::ostream& err, const SweepTerminal& terminal) {
  const batch::Args& args = *run.args;
  const std::string prefix = run.program + " sweep: ";
  auto fail = [&](int status, const std::string& line) { return Fail(err, prefix, line, status); };
  const std::vector<SweepColumn>& columns = run.model.columns;

  Choices c;
  c.format = args.Text("format", "csv") == "json" ? SweepFormat::Json : SweepFormat::Csv;
  c.jobs = args.Has("jobs") ? static_cast<unsigned>(args.Number("jobs", 1))
                            : static_cast<unsigned>(batch::UsableProcessors());

  SweepSelection selection;
  using Mode = SweepSelection::Mode;
  if (args.Has("by") && !args.Has("top")) return fail(2, "--by needs --top=N");
  if (args.Has("top") && args.Has("pareto"))
    return fail(2, "--top and --pareto each choose the rows: give one of them");
  std::string byName = args.Text("by", "f3");
  if (args.Has("top")) {
    // The default "f3" is looked up like a given name, so --top alone is refused when these
    // designs have no such column.
    const auto column = ColumnNamed(columns, byName);
    if (!column)
      return fail(2, "--by accepts one of " + ColumnNames(columns) + " for these designs, not '" +
                         byName + "'");
    selection.mode = Mode::Top;
    selection.top = static_cast<uint64_t>(args.Number("top", 1));
    // The direction comes from the column's own `larger` flag; the user cannot choose it.
    selection.by = {*column, columns[*column].larger};
  }
  std::string paretoNames;
  if (args.Has("pareto")) {
    const std::string text = args.Text("pareto");
    const size_t comma = text.find(',');
    const auto a =
        comma == std::string::npos ? std::nullopt : ColumnNamed(columns, text.substr(0, comma));
    const auto b =
        comma == std::string::npos ? std::nullopt : ColumnNamed(columns, text.substr(comma + 1));
    // Text without a comma leaves both empty and is refused here. The same column twice is refused
    // too, as a front needs two measures.
    if (!a || !b || *a == *b)
      return fail(2, "--pareto accepts two different columns of " + ColumnNames(columns) +
                         " as KEY,KEY, not '" + text + "'");
    selection.mode = Mode::Pareto;
    selection.a = {*a, columns[*a].larger};
    selection.b = {*b, columns[*b].larger};
    paretoNames =
        "[" + JsonPrintable(columns[*a].name) + "," + JsonPrintable(columns[*b].name) + "]";
  }
  const ConditionsOrError conditions = ReadConditions(args, columns);
  if (!conditions.error.empty()) return fail(2, conditions.error);
  if (conditions.conditions.keepAll && selection.mode == Mode::Pareto)
    return fail(
        2, "--keep-all keeps designs off the front, which --pareto leaves out: give one of them");
  if (const std::string e = ReadPart(args, run.total, c); !e.empty()) return fail(2, e);

  CurveWriter curves;
  curves.model = &run.model;
  curves.watts = run.watts;
  curves.format = c.format;
  curves.out = &out;
  const size_t curveRows = static_cast<size_t>(args.Number("curves", 0));
  if (args.Has("curves-dir") && !args.Has("curves"))
    return fail(2, "--curves-dir is for --curves=N");
  if (args.Has("curves")) {
    if (args.Has("part"))
      return fail(2,
                  "--curves is for a whole sweep, not a --part (the parts' first rows are not the "
                  "sweep's)");
    if (c.format == SweepFormat::Json && args.Has("curves-dir"))
      return fail(2, "--curves-dir is for --format=csv (with JSON the curves follow the rows)");
    if (c.format == SweepFormat::Csv && !args.Has("curves-dir"))
      return fail(2, "--curves with --format=csv needs --curves-dir=DIR (a CSV per design)");
    if (c.format == SweepFormat::Csv) {
      curves.folder = args.Text("curves-dir");
      std::error_code ec;
      std::filesystem::create_directories(curves.folder, ec);
      // Whether the folder exists decides, not `ec`, so one that was already there is accepted;
      // `ec` just adds the reason to the message.
      if (!std::filesystem::is_directory(curves.folder))
        return fail(2, "--curves-dir: cannot make the folder " + curves.folder +
                           (ec ? ": " + ec.message() : ""));
    }
  }

  // The header: the program's members in its order, then the command's.
  SweepHeader header{{"program", JsonPrintable(run.program), true}};
  // These four keys are held back and added by the second loop, after "version". The two
  // conditions are exact opposites, so each entry goes in once; change them together.
  for (const SweepHeaderEntry& e : run.header)
    if (e.key != "driver" && e.key != "system" && e.key != "air" && e.key != "swept")
      header.push_back(e);
  header.push_back({"watts", JsonNumber(run.watts), true});
  header.push_back({"designs", std::to_string(run.total), true});
  if (selection.mode == Mode::Top) {
    header.push_back({"top", std::to_string(selection.top), true});
    header.push_back({"by", JsonPrintable(byName), true});
  }
  if (selection.mode == Mode::Pareto) header.push_back({"pareto", paretoNames, true});
  // The columns of the order, for a merge of the parts to rank again.
  auto order = [&](SweepKey k) {
    return JsonPrintable(columns[k.column].key) + ":" +
           JsonPrintable(k.larger ? "largest first" : "smallest first");
  };
  if (selection.mode == Mode::Top)
    header.push_back({"ranking", "{" + order(selection.by) + "}", true});
  if (selection.mode == Mode::Pareto)
    header.push_back({"ranking", "{" + order(selection.a) + "," + order(selection.b) + "}", true});
  header.push_back({"version", JsonPrintable(SUITE_VERSION), true});
  for (const SweepHeaderEntry& e : run.header)
    if (e.key == "driver" || e.key == "system" || e.key == "air" || e.key == "swept")
      header.push_back(e);
  // NaN when RE takes more than one value, as no single voltage then gives the same watts in every
  // design.
  header.push_back({"volts", JsonNumber(run.volts), true});
  header.push_back({"max SPL at", JsonNumber(args.Number("spl-at", 40.0)), true});
  if (!conditions.conditions.list.empty()) {
    std::string list = "[";
    for (const std::string& l : conditions.conditions.Labels())
      list += (list.size() > 1 ? "," : "") + JsonPrintable(l);
    header.push_back({"conditions", list + "]", true});
    header.push_back({"keep all", conditions.conditions.keepAll ? "true" : "false", true});
  }
  if (!c.part.empty()) header.push_back({"part", JsonPrintable(c.part), true});

  const SweepTable table(c.format, columns, conditions.conditions.Labels());
  SweepWork work;
  work.first = c.first;
  work.count = c.count;
  work.compute = run.model.compute;
  // Left unset without conditions. The lambda refers to the local `conditions`, which lives until
  // RunSweep returns.
  if (!conditions.conditions.list.empty())
    work.keep = [&](SweepRow& r) { return conditions.conditions.Keep(r); };
  work.selection = selection;
  work.jobs = c.jobs;
  work.table = &table;
  work.header = std::move(header);
  work.name = prefix.substr(0, prefix.size() - 2);
  work.curveRows = curveRows;
  // Passed by reference: std::function would otherwise hold a copy, and the `failure` it recorded
  // would never reach the test below.
  if (curveRows != 0) work.curves = std::ref(curves);

  int signal = 0;
  SweepControl control;
  control.progress = terminal.progress;
  control.stop = [&] {
    // The first signal is kept and not asked for again, so the exit status names the one that
    // stopped the run. An empty `interrupted` is skipped, as calling it would throw.
    if (signal == 0 && terminal.interrupted) signal = terminal.interrupted();
    return signal != 0;
  };
  const SweepEnd end = RunSweepWork(work, out, err, control);
  if (end == SweepEnd::WriteFailed) return fail(1, batch::StandardOutputFailure(out));
  // The shell's convention for an end by signal: signal 2 gives 130.
  if (end == SweepEnd::Stopped) return 128 + signal;
  // Tested after the work's own endings, so a failed curve file gives status 1 even though the run
  // itself ended normally.
  if (!curves.failure.empty()) return fail(1, curves.failure);
  if (!run.sessionNote.empty()) err << prefix << platform::Printable(run.sessionNote) << "\n";
  return 0;
}

}  // namespace box::sweep_detail
