/*
 * Hands the box programs' shared sweep what is particular to the band-pass system. RunSweepCommand
 * builds a fresh definition on a call, passes it with the arguments and streams to
 * box::RunBoxSweep and returns that result. The definition joins the export's definition and the
 * field table with the chamber choices, the rules that tie options to chamber kinds, the user
 * texts, and SweepModelOf, which supplies the columns and rows.
 */
#include "selvaran/sweep_command.h"

#include <array>
#include <string>

#include "core/air.h"
#include "selvaran/export.h"
#include "selvaran/fields.h"
#include "selvaran/program.h"
#include "selvaran/sweep_model.h"

namespace selvaran {

namespace {

// The last sentence restates the checks of NoteOf in selvaran/sweep_model.cpp, and the values
// listed follow the columns of LayoutOf there, so a change to either needs one here.
constexpr std::string_view kSummary =
    "Evaluates every combination of the values given (any field of a system by its\n"
    "name, one value or FROM:TO:STEP) and writes one row per design: the fields\n"
    "given, the usable f3 (from which the response stays at or above -3 dB up to\n"
    "400 Hz) and the dip below 0 dB above it, the ripple above 0 dB, the passband's\n"
    "gain (the highest level) and its lower and upper -3 dB points, the largest air\n"
    "speed or PR excursion of each outlet and the largest cone excursion (peak) at\n"
    "the drive, the maximum SPL at --spl-at (the lower of the PE and xmax limits),\n"
    "the vent lengths and the total volume. The fields vary in the order below, the\n"
    "first slowest. A design that is not a box (a volume, tuning or PR volume of 0,\n"
    "a vent length of 0.01 cm or less) has no computed values and says why in its\n"
    "note.";

// The options of the values only some chambers have.
bool Vented(const SystemSlot& s) {
  // RearOf stands between the test and the stored byte so that a code above 2 counts as closed:
  // RearType 7 is neither vented nor PR.
  return RearOf(s) == RearKind::Vented;
}
bool WithPR(const SystemSlot& s) {
  return RearOf(s) == RearKind::Pr;
}
bool NotClosed(const SystemSlot& s) {
  return RearOf(s) != RearKind::Closed;
}
bool FrontVent(const SystemSlot& s) {
  // Tuning and diameter apply to the pipe and the lumped-mass vent alike, so either kind admits
  // fbf and vdf.
  return FrontOf(s) == FrontKind::pVent || FrontOf(s) == FrontKind::Mvent;
}
bool FrontPR(const SystemSlot& s) {
  return FrontOf(s) == FrontKind::Pr;
}
bool Front(const SystemSlot& s) {
  return FrontOf(s) != FrontKind::None;
}
// The sYstem menu's rule: a rear vent or PR and a front chamber.
bool Connected(const SystemSlot& s) {
  return NotClosed(s) && Front(s);
}
// A row holds an option, the test a system must pass for it, and words for what makes the test
// true. qps goes by NotClosed because the one field QPS serves vent and PR, while qpf belongs to
// the front PR alone.
constexpr std::array<box::SweepOptionRule<SystemSlot>, 15> kChamberOptions{{
    {"fb", Vented, "--rear=vented"},
    {"vd", Vented, "--rear=vented"},
    {"fp", WithPR, "--rear=pr"},
    {"vp", WithPR, "--rear=pr"},
    {"sp", WithPR, "--rear=pr"},
    {"qps", NotClosed, "--rear=vented or --rear=pr (a closed chamber has no vent or PR)"},
    {"fbf", FrontVent, "--front=pvent or --front=mvent"},
    {"vdf", FrontVent, "--front=pvent or --front=mvent"},
    {"vbf", Front, "a front chamber (--front=pvent, mvent or pr)"},
    {"qaf", Front, "a front chamber (--front=pvent, mvent or pr)"},
    {"spf", FrontPR, "--front=pr"},
    {"vpf", FrontPR, "--front=pr"},
    {"fpf", FrontPR, "--front=pr"},
    {"qpf", FrontPR, "--front=pr"},
    {"connection", Connected, "a rear vent or PR with a front chamber"},
}};

// The numbers in the choices are the codes the slot stores for RearKind, FrontKind and
// ConnectionKind, which is why "none" is 4. The names in byNames up to volume repeat the short
// column names of LayoutOf, so a renamed column has to change in both places.
box::BoxSweepDef<SystemSlot> Definition() {
  return {
      .exportDef = ExportDefinition(),
      .rows = kFields.Rows(),
      .decode = &DecodeSlot,
      .air = &core::DefaultAir,
      .choices =
          {
              {"rear",
               "RearType",
               {{"pr", 0}, {"vented", 1}, {"closed", 2}},
               "rear chamber (default the system's)"},
              {"front",
               "FrontType",
               {{"pvent", 1}, {"mvent", 2}, {"pr", 0}, {"none", 4}},
               "front chamber (default the system's)"},
              {"connection",
               "Connection",
               {{"cascade", 0}, {"parallel", 1}},
               "where a rear vent or PR opens (default the system's)"},
          },
      .rules = kChamberOptions,
      .usage = kSweepSubcommand.usage,
      .summary = kSummary,
      .byNames =
          "f3|dip|ripple|gain|f3-low|f3-high|rear-pr-excursion|rear-vent-speed|front-pr-excursion|"
          "front-vent-speed|excursion|max-spl|VL|front-VL|volume|RE|fS|VAS|QES|QMS|SD|PE|xmax|QAS|"
          "QLS|QPS|VB|fB|fP|VP|SP|VD|EqOrder|Cr1|Cr2|Dmp|fBF|VDF|VBF|QAF|SPF|VPF|fPF|QPF|"
          "PassiveType|L|C|Rs",
      .model = &SweepModelOf};
}

}  // namespace

int RunSweepCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    const box::SweepTerminal& terminal) {
  return box::RunBoxSweep(Definition(), args, out, err, terminal);
}

}  // namespace selvaran
