#include "vortamen/sweep_command.h"

#include <sched.h>

#include <array>
#include <cmath>
#include <string>
#include <thread>

#include "batch/descriptor_stream.h"
#include "box/library_option.h"
#include "box/session_input.h"
#include "box/systems_input.h"
#include "box/watts.h"
#include "core/air.h"
#include "core/losses.h"
#include "vortamen/export.h"
#include "vortamen/fields.h"
#include "vortamen/program.h"

namespace vortamen {

namespace {

using batch::ArgKind;

// The ranges are those of the windows' fields: what their width and
// decimals can show, unsigned.
// clang-format off
constexpr std::array<batch::ArgSpec, 34> kSweepOptions{{
    {"type", ArgKind::Choice, 0, 0, "closed|vented|pr", "box type (needed)", "TYPE"},
    {"vb", ArgKind::Range, 0, 9999.99, "", "box volumes in litres (needed)"},
    {"fb", ArgKind::Range, 0, 9999.99, "", "vented box tunings in Hz (default the system's)"},
    {"fp", ArgKind::Range, 0, 9999.99, "", "PR resonances in Hz (default the system's)"},
    {"vp", ArgKind::Range, 0, 9999.99, "", "PR compliance volumes in litres (default the system's)"},
    {"session", ArgKind::Text, 0, 0, "", "session file to read (default: vortamen.ses in the current folder)"},
    box::kDesignOption,
    box::kSetOption,
    {"system", ArgKind::Letters, 0, 0, "ABCD", "the system whose driver, losses, vent or PR and equalizer are used (default A)", "LETTER"},
    {"driver", ArgKind::Text, 0, 0, "", "a driver of the library by its ID in place of the system's (the options below change it further)", "ID"},
    box::kDriversOption,
    {"fs", ArgKind::Number, 0, 9999.9, "", "driver fS in Hz", "HZ"},
    {"vas", ArgKind::Number, 0, 9999.9, "", "driver VAS in litres", "LITRES"},
    {"qes", ArgKind::Number, 0, 99.999, "", "driver QES", "Q"},
    {"qms", ArgKind::Number, 0, 99.999, "", "driver QMS", "Q"},
    {"re", ArgKind::Number, 0, 999.99, "", "driver RE in ohms", "OHMS"},
    {"sd", ArgKind::Number, 0, 9999.9, "", "driver SD in cm2", "CM2"},
    {"pe", ArgKind::Number, 0, 9999.9, "", "driver PE in watts", "W"},
    {"xmax", ArgKind::Number, 0, 999.99, "", "driver xmax in mm", "MM"},
    {"qas", ArgKind::Number, 0, 99999.9, "", "absorption loss QAS (99999 or more: lossless)", "Q"},
    {"qls", ArgKind::Number, 0, 99999.9, "", "leakage loss QLS (99999 or more: lossless)", "Q"},
    {"qps", ArgKind::Number, 0, 99999.9, "", "vent or PR loss QPS (99999 or more: lossless)", "Q"},
    {"vent-diameter", ArgKind::Number, 0, 999.99, "", "vent diameter in cm", "CM"},
    {"pr-area", ArgKind::Number, 0, 9999.9, "", "PR area in cm2", "CM2"},
    {"eq-order", ArgKind::Integer, 0, 3, "", "high-pass equalizer order", "N"},
    {"cr1", ArgKind::Number, 0, 9999.99, "", "equalizer corner Cr1 in Hz", "HZ"},
    {"cr2", ArgKind::Number, 0, 9999.99, "", "equalizer corner Cr2 in Hz", "HZ"},
    {"dmp", ArgKind::Number, 0, 9.9999, "", "equalizer damping Dmp"},
    {"watts", ArgKind::Number, 0.1, 9999.9, "", "drive for the vent or PR output, at most PE (default PE)", "W"},
    {"format", ArgKind::Choice, 0, 0, "csv|json", "output format (default csv)", "FORMAT"},
    {"top", ArgKind::Integer, 1, 1000000, "", "only the best N designs, best first", "N"},
    {"by", ArgKind::Choice, 0, 0, "f3|ripple|volume|vent-speed|max-spl", "the key of --top (default f3)", "KEY"},
    {"jobs", ArgKind::Integer, 1, 1024, "", "threads (default: the number of cores)", "N"},
    {"exact", ArgKind::Flag, 0, 0, "", "every row from the exact model, without the vectorised evaluation"},
}};
// clang-format on

constexpr std::string_view kSummary =
    "Evaluates every combination of the box values and writes one row per design:\n"
    "the box values, f3B and f3S, the usable f3 (from which the response stays at\n"
    "or above -3 dB up to 400 Hz) and the dip below 0 dB above it, the ripple above\n"
    "0 dB, the largest vent air speed or PR excursion at the drive, the maximum SPL\n"
    "at 40 Hz (the lower of the PE and xmax limits) and the vent length. VB varies\n"
    "slowest, then fB or fP, then VP. --by=f3 ranks by the usable f3.\n"
    "A design that is not a box (VB, fB, fP or VP 0, a vent length of 0.01 cm or\n"
    "less) has no computed values and says why in its note. With --top, rows\n"
    "without a value of the key come last; equal keys keep combination order.";

// The options of the values only some box types have: the closed box has no
// vent or PR, so neither their data nor their loss QPS.
struct TypeOption {
  std::string_view name;
  bool (*applies)(BoxKind);
  std::string_view types;  // the types it is for, as the refusal says them
};
constexpr bool Vented(BoxKind k) {
  return k == BoxKind::Vented;
}
constexpr bool WithPR(BoxKind k) {
  return k == BoxKind::PassiveRadiator;
}
constexpr bool NotClosed(BoxKind k) {
  return k != BoxKind::Closed;
}
constexpr std::array<TypeOption, 6> kTypeOptions{{
    {"fb", Vented, "--type=vented (a PR box is tuned by --fp and --vp)"},
    {"fp", WithPR, "--type=pr"},
    {"vp", WithPR, "--type=pr"},
    {"vent-diameter", Vented, "--type=vented"},
    {"pr-area", WithPR, "--type=pr"},
    {"qps", NotClosed, "--type=vented or --type=pr (a closed box has no vent or PR)"},
}};

unsigned Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

BoxKind KindNamed(const std::string& type) {
  if (type == "closed") return BoxKind::Closed;
  if (type == "vented") return BoxKind::Vented;
  return BoxKind::PassiveRadiator;
}

SweepKey KeyNamed(const std::string& by) {
  for (SweepKey key : {SweepKey::Ripple, SweepKey::Volume, SweepKey::VentSpeed, SweepKey::MaxSpl})
    if (by == KeyName(key)) return key;
  return SweepKey::F3;
}

// The options that set the base system's values, with where they go.
void ApplyValues(const batch::Args& args, SystemSlot& s) {
  core::DriverData& d = s.driver;
  const std::array<std::pair<std::string_view, double*>, 13> plain{{
      {"fs", &d.fS},
      {"vas", &d.VAS},
      {"qes", &d.QES},
      {"qms", &d.QMS},
      {"re", &d.RE},
      {"sd", &d.SD},
      {"pe", &d.PE},
      {"xmax", &d.xmax},
      {"vent-diameter", &s.VentDiameter},
      {"pr-area", &s.PRArea},
      {"cr1", &s.eq.Cr1},
      {"cr2", &s.eq.Cr2},
      {"dmp", &s.eq.Dmp},
  }};
  for (const auto& [name, field] : plain)
    if (args.Has(name)) *field = args.Number(name, *field);
  // The losses window's storage rule.
  const std::array<std::pair<std::string_view, double*>, 3> losses{{
      {"qas", &s.QAS},
      {"qls", &s.QLS},
      {"qps", &s.QPS},
  }};
  for (const auto& [name, field] : losses)
    if (args.Has(name)) *field = core::StoreLossQ(args.Number(name, *field));
  if (args.Has("eq-order")) s.eq.EqOrder = static_cast<uint16_t>(args.Number("eq-order", 0));
}

batch::Range RangeOf(const batch::Args& args, std::string_view name, double fallback) {
  if (args.Has(name)) return *batch::ReadRange(args.Text(name));
  return batch::Range{fallback, fallback, 0.0, 1};
}

}  // namespace

std::span<const batch::ArgSpec> SweepOptions() {
  return kSweepOptions;
}

int RunSweepCommand(std::span<const std::string_view> argv, std::ostream& out, std::ostream& err,
                    const SweepTerminal& terminal) {
  const std::string prefix = "vortamen sweep: ";
  const batch::ParseResult parsed = batch::ParseArgs(argv, kSweepOptions);
  if (parsed.help) {
    out << batch::HelpText("vortamen sweep " + std::string(kSweepSubcommand.usage), kSummary,
                           kSweepOptions);
    return batch::CheckedStandardOutput(out, err, prefix, 0);
  }
  auto fail = [&](int status, const std::string& line) {
    return batch::Fail(err, prefix, line, status);
  };
  if (!parsed.args) return fail(2, parsed.error + " (try --help)");
  const batch::Args& args = *parsed.args;
  if (!args.Has("type")) return fail(2, "--type is needed: closed|vented|pr");
  if (!args.Has("vb")) return fail(2, "--vb is needed: " + batch::Accepts(kSweepOptions[1]));
  const std::string type = args.Text("type");
  const BoxKind kind = KindNamed(type);
  for (const TypeOption& o : kTypeOptions)
    if (args.Has(o.name) && !o.applies(kind))
      return fail(2, "--" + std::string(o.name) + " is for " + std::string(o.types));
  if (args.Text("system", "A").size() != 1)
    return fail(2, "--system accepts one letter from A to D, not '" + args.Text("system") + "'");
  if (args.Has("by") && !args.Has("top")) return fail(2, "--by needs --top=N");

  // The session file or design is read, never written.
  const box::BoxProgramDef def = ExportDefinition();
  const box::SessionInput session = box::ReadSystemsOf(def, args);
  if (!session.failure.empty()) return fail(session.status, session.failure);
  // The system, with the library's driver in it and then the --set values.
  box::Records records = session.records;
  const size_t system = static_cast<size_t>(args.Text("system", "A")[0] - 'A');
  const box::DriverChoice chosen = box::ChosenDriver(args, err, prefix);
  if (chosen.status != 0) return fail(chosen.status, chosen.error);
  if (chosen.driver) {
    SystemSlot s = DecodeSlot(records[system]);
    s.driver = chosen.driver->data;
    const auto bytes = EncodeSlot(s);
    records[system].assign(bytes.begin(), bytes.end());
  }
  if (const std::string set = box::ApplySetsOf(def, args, records); !set.empty())
    return fail(2, set);
  SweepRequest request;
  SweepPlan& plan = request.plan;
  plan.base = DecodeSlot(records[system]);
  plan.base.BoxType = static_cast<uint8_t>(kind);
  ApplyValues(args, plan.base);
  plan.air = core::DefaultAir();

  const box::WattsLimits limits = box::LimitsFor(plan.base.driver.PE);
  plan.watts = args.Number("watts", limits.start);
  if (plan.watts > limits.max)
    return fail(2, "--watts accepts a number from 0.1 to " + batch::FormatNumber(limits.max) +
                       " (the driver's PE), not '" + args.Text("watts") + "'");
  plan.vb = RangeOf(args, "vb", plan.base.VB);
  plan.second = RangeOf(args, kind == BoxKind::PassiveRadiator ? "fp" : "fb",
                        kind == BoxKind::PassiveRadiator ? plan.base.fP : plan.base.fB);
  plan.vp = RangeOf(args, "vp", plan.base.VP);
  if (kind == BoxKind::Closed) plan.second = plan.vp = batch::Range{0.0, 0.0, 0.0, 1};
  if (kind == BoxKind::Vented) plan.vp = batch::Range{0.0, 0.0, 0.0, 1};
  // The count of designs stays exact as a JSON number (a double) reads it.
  constexpr uint64_t kMaxDesigns = uint64_t{1} << 53;
  if (static_cast<double>(plan.vb.count) * static_cast<double>(plan.second.count) *
          static_cast<double>(plan.vp.count) >
      static_cast<double>(kMaxDesigns)) {
    const std::string ranges =
        kind == BoxKind::PassiveRadiator ? "--vb, --fp and --vp" : "--vb and --fb";
    return fail(2, ranges + " give more than " + std::to_string(kMaxDesigns) + " designs");
  }

  request.format = args.Text("format", "csv") == "json" ? SweepFormat::Json : SweepFormat::Csv;
  request.jobs = args.Has("jobs") ? static_cast<unsigned>(args.Number("jobs", 1)) : Cores();
  request.exact = args.Has("exact");
  request.heading.type = type == "pr" ? "pr" : type == "vented" ? "vented" : "closed";
  request.heading.watts = plan.watts;
  request.heading.designs = plan.Count();
  if (args.Has("top")) {
    request.top = static_cast<uint64_t>(args.Number("top", 1));
    const std::string by = args.Text("by", "f3");
    request.key = KeyNamed(by);
    request.heading.top = request.top;
    request.heading.by = KeyName(*request.key);
  }

  int signal = 0;
  SweepControl control;
  control.progress = terminal.progress;
  control.stop = [&] {
    if (signal == 0 && terminal.interrupted) signal = terminal.interrupted();
    return signal != 0;
  };
  const SweepEnd end = RunSweep(request, out, err, control);
  if (end == SweepEnd::WriteFailed) return fail(1, batch::StandardOutputFailure(out));
  if (end == SweepEnd::Stopped) return 128 + signal;
  if (!session.note.empty()) err << prefix << session.note << "\n";
  return 0;
}

}  // namespace vortamen
