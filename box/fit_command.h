// `PROGRAM fit`: a driver's Thiele-Small parameters from its measured
// impedance in free air (a ZMA file) and one second measurement: the
// impedance with a known mass on the cone, or in a closed box of known
// volume, or VAS known. Printed with the fit's residuals, as text or as
// JSON under the export's names, and with --save=ID added to the driver
// library.
#pragma once
#include <ostream>
#include <span>
#include <string_view>

#include "batch/args.h"
#include "core/air.h"

namespace box {

std::span<const batch::ArgSpec> FitOptions();

// 0; 1 when a file cannot be read or the library cannot be saved into; 2
// on a usage error, a file that is not a ZMA file, or a measurement the fit
// refuses (each one line on `err`). `air` is the program's at its start,
// from which VAS and the mass follow as its windows compute them.
int RunFit(std::string_view program, const core::AirConditions& air,
           std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace box
