/*
 * Reads the measured-driver options into a MeasuredDrivers, once for the subcommands and once for
 * the interactive program. Both split the option's value and load the files the same way but treat
 * trouble differently: DriversFromArgs gives up at the first problem and returns it, while
 * DriversFromOptions records a notice and carries on with the resistor. In both, the Zobel switch
 * is handled after the files are loaded, because it depends on whether an impedance was found.
 */
#include "pellanor/measured_options.h"

#include "pellanor/response.h"
#include "pellanor/response_plot.h"

namespace pellanor {

namespace {

// The resistor a way falls back to.
constexpr std::array<std::string_view, kWayCount> kResistors{"Rw", "Rm", "Rt"};

}  // namespace

bool AcceptsDriverFiles(std::string_view value) {
  return SplitDriverFiles(value).has_value();
}

// The caller gets either drivers with every named file loaded or a problem, never a partial set.
// Ways are taken in the order woofer, midrange, tweeter, so with several bad options the first in
// that order is the one reported.
std::variant<MeasuredDrivers, DriverProblem> DriversFromArgs(const batch::Args& args,
                                                             bool threeWay) {
  MeasuredDrivers drivers;
  for (int w = 0; w < kWayCount; ++w) {
    const std::string_view option = kWayOptions[w];
    if (!args.Has(option)) continue;
    // Tested before the value is split, so a two-way design gets this message even when the file
    // names are bad too.
    if (w == kMidrange && !threeWay)
      return DriverProblem{2, "--mid is only for three-way designs (--ways=3)"};
    const std::string value = args.Text(option);
    const auto files = SplitDriverFiles(value);
    if (!files)
      return DriverProblem{2, "--" + std::string(option) + " accepts " +
                                  std::string(kDriverFilesWanted) + ", not '" + value + "'"};
    if (auto problem = LoadDriver(*files, drivers.way[w])) return *problem;
  }
  if (args.Has("zobel")) {
    // One impedance among the ways is enough. A ZMA that yielded no Zobel also counts, and
    // SubcommandNotes reports that case.
    if (!drivers.AnyImpedance())
      return DriverProblem{
          2, "--zobel needs a measured impedance: give a way its ZMA (--woofer=FRD,ZMA)"};
    drivers.zobel = true;
  }
  return drivers;
}

std::vector<std::string> SubcommandNotes(const MeasuredDrivers& drivers, bool threeWay, double from,
                                         double to) {
  const auto ways = WaysOf(threeWay);
  // The coverage notes come first, followed by the Zobel notes in way order.
  std::vector<std::string> notes = CoverageNotes(drivers, ways, from, to, kLeftOutSubcommand);
  for (int w = 0; w < kWayCount; ++w) {
    const MeasuredDriver& d = drivers.way[w];
    if (ways[w] && drivers.zobel && d.impedance && !d.zobel)
      notes.push_back("--zobel: " + d.impedance->path + " shows no voice-coil rise, so the " +
                      std::string(kWayNames[w]) + " has no Zobel");
  }
  return notes;
}

MeasuredDrivers DriversFromOptions(const platform::Options& options,
                                   std::vector<std::string>& notices) {
  MeasuredDrivers drivers;
  for (int w = 0; w < kWayCount; ++w) {
    const std::string* value = options.ProgramOptionValue(kWayOptions[w]);
    if (value == nullptr) continue;
    const auto files = SplitDriverFiles(*value);
    if (!files) continue;  // the parser refused it already
    // LoadDriver has already cleared the way on a problem, so the notice only has to name the
    // resistor that takes its place.
    if (auto problem = LoadDriver(*files, drivers.way[w])) {
      notices.push_back(problem->line + ". The " + std::string(kWayNames[w]) +
                        " is taken as its resistor " + std::string(kResistors[w]) + ".");
    }
  }
  // No setup is passed in, so all three ways are checked, the midrange included.
  const std::vector<std::string> coverage =
      CoverageNotes(drivers, WaysOf(true), kGraphLowerFrequency, kResponseUpper, kLeftOutProgram);
  notices.insert(notices.end(), coverage.begin(), coverage.end());
  // A ZMA that failed to load counts as absent here, so one bad file can lead to two notices: its
  // own and this one.
  if (options.ProgramOptionValue("zobel") != nullptr) {
    if (drivers.AnyImpedance())
      drivers.zobel = true;
    else
      notices.push_back("--zobel: no way has a measured impedance (ZMA), so there is no Zobel.");
  }
  return drivers;
}

}  // namespace pellanor
