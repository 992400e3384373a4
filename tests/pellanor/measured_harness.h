// Measured drivers for the tests: FRD and ZMA files written from known
// responses and impedances on a logarithmic grid, and the drivers read back
// from them as the program reads them.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pellanor/measured_drivers.h"

namespace pellanor_test {

using Complex = std::complex<double>;
inline constexpr double kTestDegrees = 57.29577951308233;

// `points` frequencies from `from` to `to`, evenly spaced in log frequency
// and written with every digit ("%.17g"), the last exactly `to`.
inline std::vector<double> LogPoints(double from, double to, int points) {
  std::vector<double> f;
  for (int i = 0; i < points; ++i)
    f.push_back(
        i + 1 == points ? to : from * std::pow(to / from, static_cast<double>(i) / (points - 1)));
  return f;
}

// A file of "frequency magnitude phase" lines: the FRD of `response` (dB,
// degrees) or the ZMA of `impedance` (ohms, degrees); `phase` false leaves
// the phase column out.
inline void WriteCurve(const std::filesystem::path& file, const std::vector<double>& f,
                       const std::function<Complex(double)>& value, bool decibels,
                       bool phase = true) {
  std::ofstream out(file);
  out << "* written by the test\n";
  char line[128];
  for (double x : f) {
    const Complex v = value(x);
    const double magnitude = decibels ? 20 * std::log10(std::abs(v)) : std::abs(v);
    if (phase)
      std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", x, magnitude,
                    std::arg(v) * kTestDegrees);
    else
      std::snprintf(line, sizeof line, "%.17g %.17g\n", x, magnitude);
    out << line;
  }
}

// A driver read from its files, as the options read them.
inline pellanor::MeasuredDriver LoadedDriver(const std::string& frd, const std::string& zma = "") {
  pellanor::MeasuredDriver d;
  const auto problem = pellanor::LoadDriver({frd, zma}, d);
  EXPECT_FALSE(problem.has_value()) << (problem ? problem->line : "");
  return d;
}

// A driver model: RE, Le in series with the motional impedance as a
// parallel RLC (Res, Lces, Cmes).
struct RlcDriver {
  double RE = 6.2, Le = 0.6e-3, Res = 40, Lces = 0.05, Cmes = 300e-6;
  Complex At(double f) const {
    const double w = 2 * M_PI * f;
    const Complex jw(0, w);
    const Complex motional = 1.0 / (1.0 / Res + 1.0 / (jw * Lces) + jw * Cmes);
    return RE + jw * Le + motional;
  }
};

}  // namespace pellanor_test
