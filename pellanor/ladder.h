// Circuit analysis of an LC ladder driven by an ideal voltage source and
// terminated by a resistance: the voltage transfer to the load and the input
// impedance at one frequency on the imaginary axis, s = j·omega.
#pragma once
#include <vector>

#include "core/complex.h"

namespace pellanor {

struct Branch {
  enum class Form { Inductor, Capacitor, SeriesLC, ParallelLC };
  bool shunt = false;  // false: in the series path; true: across it
  Form form = Form::Inductor;
  double L = 0;  // henries (or normalised)
  double C = 0;  // farads (or normalised)
};

// Branches listed from the source towards the load.
using Ladder = std::vector<Branch>;

struct LadderResponse {
  core::ComplexValue H;    // load voltage for 1 V at the source
  core::ComplexValue Zin;  // impedance the source sees
};

LadderResponse AnalyseLadder(const Ladder& ladder, double load, double omega);
// The same into a load of any impedance, given as its admittance 1/Z (a
// measured driver): AnalyseLadder's load R is the admittance 1/R + 0j.
LadderResponse AnalyseLadderInto(const Ladder& ladder, core::ComplexValue loadAdmittance,
                                 double omega);

}  // namespace pellanor
