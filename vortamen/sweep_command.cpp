/*
 * Puts together the description of this command that the shared box sweep works from, and hands it
 * over together with the arguments and streams. The option list and the run both start from the
 * same Definition(), so what is offered and what is accepted come from one place. The designs
 * themselves enter through SweepModelOf, which the shared sweep gets as a function pointer.
 */
#include "vortamen/sweep_command.h"

#include <array>
#include <string>

#include "core/air.h"
#include "vortamen/export.h"
#include "vortamen/fields.h"
#include "vortamen/program.h"
#include "vortamen/sweep_model.h"

namespace vortamen {

namespace {

// Plain text: the -3 dB, 400 Hz and 0.01 cm quoted here are not read from the code that applies
// them, so a change there has to be repeated here.
constexpr std::string_view kSummary =
    "Evaluates every combination of the values given (any field of a system by its\n"
    "name, one value or FROM:TO:STEP) and writes one row per design: the box\n"
    "values, f3B and f3S, the usable f3 (from which the response stays at or above\n"
    "-3 dB up to 400 Hz) and the dip below 0 dB above it, the ripple above 0 dB,\n"
    "the largest vent air speed or PR excursion at the drive, the maximum SPL at\n"
    "--spl-at (the lower of the PE and xmax limits), the vent length, the largest\n"
    "cone excursion (peak) at the drive and the total volume. The fields vary in\n"
    "the order below, the first slowest (VB, then fB or fP, then VP). --by=f3\n"
    "ranks by the usable f3. A design that is not a box (VB, fB, fP or VP 0, a\n"
    "vent length of 0.01 cm or less) has no computed values and says why in its\n"
    "note. With --top, rows without a value of the key come last; equal keys keep\n"
    "combination order.";

// The options of the values only some box types have: the closed box has no
// vent or PR, so neither their data nor their loss QPS.
constexpr std::array<box::SweepOptionRule<SystemSlot>, 6> kTypeOptions{{
    {"fb", IsVented, "--type=vented (a PR box is tuned by --fp and --vp)"},
    {"fp", IsPr, "--type=pr"},
    {"vp", IsPr, "--type=pr"},
    {"vent-diameter", IsVented, "--type=vented"},
    {"pr-area", IsPr, "--type=pr"},
    {"qps", IsNotClosed, "--type=vented or --type=pr (a closed box has no vent or PR)"},
}};

// Ties this program's fields, rules and model to the shared sweep. The entries of byNames are
// spelled like the third string of the columns in LayoutOf (sweep_model.cpp): "f3" is the column
// "usable f3" and "VL" the vent length, so a column renamed there has to be renamed here too. The
// names table covers fields whose option is spelled differently, such as PRArea and pr-area.
box::BoxSweepDef<SystemSlot> Definition() {
  return {
      .exportDef = ExportDefinition(),
      .rows = kFields.Rows(),
      .decode = &DecodeSlot,
      .air = &core::DefaultAir,
      .choices = {{"type",
                   "BoxType",
                   {{"closed", 2}, {"vented", 1}, {"pr", 0}},
                   "box type (needed)",
                   true}},
      .names = {{"VentDiameter", "vent-diameter"}, {"PRArea", "pr-area"}, {"EqOrder", "eq-order"}},
      .needed = {"vb"},
      .rules = kTypeOptions,
      .usage = kSweepSubcommand.usage,
      .summary = kSummary,
      .byNames =
          "f3|ripple|volume|vent-speed|pr-excursion|max-spl|dip|excursion|f3B|f3S|VB|fB|fC|fP|VP|"
          "VL|"
          "RE|fS|VAS|QES|QMS|SD|PE|xmax|QAS|QLS|QPS|PRArea|VentDiameter|EqOrder|Cr1|Cr2|Dmp",
      .model = &SweepModelOf};
}

}  // namespace

std::span<const batch::ArgSpec> SweepOptions() {
  return box::SweepOptionsOf(Definition()).ArgSpecs();
}

int RunSweepCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    const SweepTerminal& terminal) {
  return box::RunBoxSweep(Definition(), args, out, err, terminal);
}

}  // namespace vortamen
