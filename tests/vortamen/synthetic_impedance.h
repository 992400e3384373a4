// Impedance measurements written from a known driver by vortamen's own
// model (free air as a lossless closed box of a practically infinite
// volume, the added mass as the driver it makes, the closed box as it is)
// with a voice-coil inductance in series, on 200 points spaced
// logarithmically from 10 Hz to 1 kHz, with or without noise: |Z| times
// (1 + σm·g) and the phase plus σp·g degrees, g normally distributed from a
// seeded generator (Box-Muller on std::mt19937, whose numbers the standard
// fixes), so a test sees the same noise everywhere.
#pragma once
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "batch/args.h"
#include "core/air.h"
#include "core/driver.h"
#include "vortamen/model.h"
#include "vortamen/system.h"

namespace vortamen::synthetic {

struct Measurement {
  std::vector<double> frequency, magnitude, phase;
};

struct Noise {
  double magnitude = 0.0;  // relative (0.01 is 1 %)
  double degrees = 0.0;
  uint32_t seed = 1;
};

inline std::vector<double> LogPoints(size_t n = 200, double from = 10.0, double to = 1000.0) {
  std::vector<double> f(n);
  for (size_t k = 0; k < n; ++k)
    f[k] = from * std::pow(to / from, static_cast<double>(k) / static_cast<double>(n - 1));
  return f;
}

// The impedance of `d` in a lossless closed box of VB litres, plus jωLe
// (Le in henry), at `frequencies`; with an exponent n below 1 the coil is
// the semi-inductance Le·(jω)^n.
inline Measurement Impedance(const core::DriverData& d, double VB, double Le, const Noise& noise,
                             std::span<const double> frequencies, double n = 1.0) {
  SystemSlot s = DefaultSystem();
  s.driver = d;
  s.BoxType = static_cast<uint8_t>(BoxKind::Closed);
  s.VB = VB;
  s.QAS = s.QLS = s.QPS = kLossless;
  s.eq.EqOrder = 0;
  const core::AirConditions air = core::DefaultAir();
  std::mt19937 rng(noise.seed);
  auto gauss = [&rng] {
    const double u1 = (static_cast<double>(rng()) + 1.0) / 4294967297.0;
    const double u2 = static_cast<double>(rng()) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
  };
  Measurement m;
  for (size_t start = 0; start < frequencies.size(); start += kGridPoints) {
    const auto part = frequencies.subspan(start, std::min(kGridPoints, frequencies.size() - start));
    const SystemCurves c = EvaluateAt(s, air, part);
    for (size_t k = 0; k < part.size(); ++k) {
      const std::complex<double> z =
          std::polar(c.impedanceMag[k], c.impedancePhase[k] * std::numbers::pi / 180.0) +
          std::polar(Le * std::pow(2.0 * std::numbers::pi * part[k], n),
                     n * std::numbers::pi / 2.0);
      m.frequency.push_back(part[k]);
      m.magnitude.push_back(std::abs(z) * (1.0 + noise.magnitude * gauss()));
      m.phase.push_back(std::arg(z) * 180.0 / std::numbers::pi + noise.degrees * gauss());
    }
  }
  return m;
}

// Free air: a box so large that it adds nothing to the suspension's stiffness.
inline constexpr double kFreeAir = 1e15;

// The driver `d` becomes with `grams` more on its cone: the same
// compliance, resistance and motor, so fS falls by √(MMS/(MMS+M)) and both
// Qs rise by its inverse.
inline core::DriverData WithAddedMass(const core::DriverData& d, double grams) {
  const double MMS = core::ComputeDriverDerived(d, core::DefaultAir()).MMS;
  const double k = std::sqrt((MMS + grams / 1000.0) / MMS);
  core::DriverData loaded = d;
  loaded.fS = d.fS / k;
  loaded.QMS = d.QMS * k;
  loaded.QES = d.QES * k;
  return loaded;
}

// The measurement as a ZMA file's text.
inline std::string ZmaText(const Measurement& m) {
  std::string text = "* synthetic impedance\n";
  for (size_t k = 0; k < m.frequency.size(); ++k)
    text += batch::FormatNumber(m.frequency[k]) + " " + batch::FormatNumber(m.magnitude[k]) + " " +
            batch::FormatNumber(m.phase[k]) + "\n";
  return text;
}

}  // namespace vortamen::synthetic
