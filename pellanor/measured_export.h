// `pellanor export` of the network as built into measured drivers: the ten
// responses loaded as built with the input impedance's phase and the
// acoustic responses (CSV, JSON), the acoustic sum as an FRD file, the
// input impedance as a ZMA file.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "pellanor/crossover_setup.h"
#include "pellanor/design.h"
#include "pellanor/measured_drivers.h"
#include "pellanor/measured_response.h"

namespace pellanor {

// The format's text ("csv", "json", "frd" or "zma") for the grid; `notes`
// gets what the caller says on stderr (one line each): the points an FRD
// or ZMA leaves out, unless `notes` already says why (a file that does not
// cover the grid).
// `frd` needs every way's FRD (see MeasuredResponseSet::complete).
std::string MeasuredExportText(std::string_view format, const CrossoverSetup& setup,
                               const ComponentValues& values, const MeasuredDrivers& drivers,
                               const std::vector<double>& grid, std::vector<std::string>& notes);

// Why `format` cannot be written with these drivers, in one line; empty
// when it can. A netlist has the drivers as resistors; an FRD is the
// acoustic sum, which needs every way's FRD.
std::string MeasuredFormatRefusal(std::string_view format, const CrossoverSetup& setup,
                                  const MeasuredDrivers& drivers);

// The columns of the measured export after the ten responses, named as the
// CSV header names them.
std::vector<std::string> MeasuredColumnNames(const MeasuredResponseSet& set);

}  // namespace pellanor
