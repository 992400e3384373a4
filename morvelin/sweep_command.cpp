/*
 * Describes the line program's sweep to the shared sweep runner and starts it. The definition ties
 * together the field table, the record decoder, the default air, the help texts and the function
 * that builds the row model; the runner gets it with the caller's arguments and streams, and its
 * result is returned unchanged.
 */
#include "morvelin/sweep_command.h"

#include <string>

#include "core/air.h"
#include "morvelin/export.h"
#include "morvelin/fields.h"
#include "morvelin/program.h"
#include "morvelin/sweep_model.h"

namespace morvelin {

namespace {

// The line breaks are part of the text, so rewording a line means wrapping it again by hand.
constexpr std::string_view kSummary =
    "Evaluates every combination of the values given (any field of a system by its\n"
    "name, one value or FROM:TO:STEP) and writes one row per design: the fields\n"
    "given, the usable f3 (from which the response stays at or above -3 dB up to\n"
    "400 Hz) and the dip below 0 dB above it, the ripple above 0 dB, the largest\n"
    "air speed at the line exit and the largest cone excursion (peak) at the drive,\n"
    "the maximum SPL at --spl-at (the lower of the PE and xmax limits) and the\n"
    "total volume (the line's and the coupling volume). The fields vary in the\n"
    "order below, the first slowest. A design outside the line model's domain (a\n"
    "zero cL, porosity, S0, length, fibre diameter or density, a flare of 0 or less)\n"
    "has no computed values and says so in its note.";

box::BoxSweepDef<SystemSlot> Definition() {
  // Designated initializers must keep the order in which the members are declared. The first seven
  // entries of byNames, f3 to volume, repeat the column keys that LayoutOf sets in
  // sweep_model.cpp, so a key renamed there has to change here too.
  return {
      .exportDef = ExportDefinition(),
      .rows = kFields.Rows(),
      .decode = &DecodeSlot,
      .air = &core::MorvelinDefaultAir,
      .usage = kSweepSubcommand.usage,
      .summary = kSummary,
      .byNames =
          "f3|dip|ripple|exit-speed|excursion|max-spl|volume|RE|fS|VAS|QES|QMS|SD|PE|xmax|EqOrder|"
          "Cr1|Cr2|Dmp|PassiveType|L|C|FiberDiameter|rhof|DragA|DragExp|LineLength|PackingDensity|"
          "Flare|CouplingVolume|S0|cL|Porosity",
      .model = &SweepModelOf};
}

}  // namespace

int RunSweepCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    const box::SweepTerminal& terminal) {
  return box::RunBoxSweep(Definition(), args, out, err, terminal);
}

}  // namespace morvelin
