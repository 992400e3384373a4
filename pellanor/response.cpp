/*
 * Turns a crossover design into numbers at each frequency. The ladders are built once from the
 * setup and component values, then analysed at every frequency for a transfer ratio H and an input
 * impedance Zin. ComputeResponsesAt applies the termination divider and the polarity to H first,
 * because ResponseQuantities sums the sections as it receives them.
 */
#include "pellanor/response.h"

#include <cmath>
#include <utility>

namespace pellanor {

using core::ComplexAbs;
using core::ComplexArg;
using core::ComplexValue;

std::vector<double> FrequencyGrid(double lowerFrequency, int count) {
  return FrequencyGrid(lowerFrequency, kResponseUpper, count);
}

std::vector<double> FrequencyGrid(double lowerFrequency, double upperFrequency, int count) {
  // The early return comes before the cast, since a negative count turned into size_t would ask
  // for a huge grid.
  if (count <= 0) return {};
  return core::LogGrid(lowerFrequency, upperFrequency, static_cast<size_t>(count));
}

namespace {

double Db(ComplexValue h) {
  return 20 * std::log10(ComplexAbs(h));
}
double Degrees(ComplexValue h) {
  return ComplexArg(h) * kDegreesPerRadian;
}

}  // namespace

ResponseSet ComputeResponses(const CrossoverSetup& setup, const ComponentValues& values,
                             double lowerFrequency, int count) {
  return ComputeResponsesAt(setup, values, FrequencyGrid(lowerFrequency, count));
}

ResponseSet ComputeResponsesAt(const CrossoverSetup& setup, const ComponentValues& values,
                               std::vector<double> frequencies) {
  ResponseSet set;
  set.frequency = std::move(frequencies);
  set.value.reserve(set.frequency.size());
  const Ladder lp = LowpassLadder(setup, values);
  const Ladder hp = HighpassLadder(setup, values);
  const Ladder bp = BandpassLadder(setup, values);
  const bool three = setup.ThreeWay();
  const bool reverse = setup.Polarity == kReverse;
  const double rBand = BandpassTermination(setup, values);
  for (double f : set.frequency) {
    const double s = kTwoPi * f;
    const LadderResponse low = AnalyseLadder(lp, setup.Rw, s);
    LadderResponse high = AnalyseLadder(hp, setup.Rt, s);
    LadderResponse band{core::kComplexZero, core::kComplexZero};
    if (three) {
      band = AnalyseLadder(bp, rBand, s);
      // The ladder works into the whole termination, but the driver gets only the share across Rm:
      // with Rm 8 and rBand 10 the factor is 0.8, or -1.94 dB.
      band.H = setup.Rm / rBand * band.H;
    }
    if (reverse) {
      ComplexValue& h = three ? band.H : high.H;
      // Only H changes sign; Zin stays, so the polarity reaches the complex sum and this section's
      // phase but not the input impedance.
      h = -1.0 * h;
    }
    set.value.push_back(ResponseQuantities(low, band, high, three));
  }
  return set;
}

ComplexValue InputImpedance(const LadderResponse& low, const LadderResponse& band,
                            const LadderResponse& high, bool threeWay) {
  ComplexValue y = core::ComplexRecip(low.Zin) + core::ComplexRecip(high.Zin);
  if (threeWay) y = y + core::ComplexRecip(band.Zin);
  return core::ComplexRecip(y);
}

std::array<double, kQuantityCount> ResponseQuantities(const LadderResponse& low,
                                                      const LadderResponse& band,
                                                      const LadderResponse& high, bool threeWay) {
  const ComplexValue bandH = threeWay ? band.H : core::kComplexZero;
  const ComplexValue sum = low.H + bandH + high.H;
  const double a = ComplexAbs(low.H), b = ComplexAbs(bandH), c = ComplexAbs(high.H);

  // Zero-filled so that a two-way design keeps 0 in the band entries instead of the minus infinity
  // Db would give.
  std::array<double, kQuantityCount> q{};
  q[kCombinedMag] = Db(sum);
  q[kCombinedPhase] = Degrees(sum);
  // Squares add without regard to phase, so two sections at 0.7071 give 0 dB even where their sum
  // cancels.
  q[kCombinedPower] = 10 * std::log10(a * a + b * b + c * c);
  q[kInputImpedance] = ComplexAbs(InputImpedance(low, band, high, threeWay));
  q[kLowMag] = Db(low.H);
  q[kLowPhase] = Degrees(low.H);
  q[kHighMag] = Db(high.H);
  q[kHighPhase] = Degrees(high.H);
  if (threeWay) {
    q[kBandMag] = Db(band.H);
    q[kBandPhase] = Degrees(band.H);
  }
  return q;
}

}  // namespace pellanor
