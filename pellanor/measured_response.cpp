/*
 * Solves the three ladders into their loads one frequency at a time and gathers the electrical
 * quantities and the acoustic products in vectors that run in step with the frequency list. Within
 * a pass the sections are solved first, then reverse polarity flips one of them, and the network's
 * quantities and the acoustic sum are taken last, so that both see the same signs. The frequency
 * list is moved into the result at the start and read from there.
 */
#include "pellanor/measured_response.h"

#include <cmath>
#include <utility>

namespace pellanor {

namespace {

using core::ComplexValue;

// A transfer of magnitude 0.5 gives about -6.02 dB; magnitude 0 gives minus infinity, not an
// error.
double Db(ComplexValue h) {
  return 20 * std::log10(core::ComplexAbs(h));
}
double Degrees(ComplexValue h) {
  return core::ComplexArg(h) * kDegreesPerRadian;
}

// The driver's impedance at omega as connected: measured, with its Zobel
// when that is connected; nothing without a ZMA.
std::optional<ComplexValue> DriverLoad(const MeasuredDrivers& drivers, int way, double f,
                                       double omega) {
  const MeasuredDriver& d = drivers.way[way];
  if (!d.impedance) return std::nullopt;
  ComplexValue z = d.impedance->At(f);
  // The Zobel's own impedance depends on frequency, so it is combined anew at each omega; the ZMA
  // is looked up by f in Hz.
  if (drivers.zobel && d.zobel) z = WithZobel(z, *d.zobel, omega);
  return z;
}

// A section ladder into its driver: the resistor's analysis as the
// response display makes it, or the measured impedance.
LadderResponse IntoDriver(const Ladder& ladder, double resistor, std::optional<ComplexValue> z,
                          double omega) {
  if (!z) return AnalyseLadder(ladder, resistor, omega);
  // This call takes an admittance where AnalyseLadder takes a resistance, hence the reciprocal: a
  // driver of 8 + 0j ohms goes in as 0.125.
  return AnalyseLadderInto(ladder, core::ComplexRecip(*z), omega);
}

}  // namespace

MeasuredResponseSet ComputeMeasuredResponses(const CrossoverSetup& setup,
                                             const ComponentValues& values,
                                             const MeasuredDrivers& drivers,
                                             std::vector<double> frequencies) {
  MeasuredResponseSet set;
  const bool three = setup.ThreeWay();
  const std::array<bool, kWayCount> ways = WaysOf(three);
  // Starts true and falls at the first way of the design without an FRD; ways outside the design
  // do not count against it.
  set.complete = true;
  for (int w = 0; w < kWayCount; ++w) {
    if (!ways[w]) continue;
    if (drivers.way[w].response) {
      set.wayLevel[w].reserve(frequencies.size());
      set.wayPhase[w].reserve(frequencies.size());
    } else {
      set.complete = false;
    }
  }
  // The move must follow the reserves above, which still read the size of the parameter; from here
  // on fs is the list to use.
  set.network.frequency = std::move(frequencies);
  const std::vector<double>& fs = set.network.frequency;
  set.network.value.reserve(fs.size());

  const Ladder lp = LowpassLadder(setup, values);
  const Ladder hp = HighpassLadder(setup, values);
  const Ladder bp = BandpassLadder(setup, values);
  const bool reverse = setup.Polarity == kReverse;
  const double rBand = BandpassTermination(setup, values);
  // Ra is zero for a design without it, so the midrange's share below becomes exactly its full
  // voltage.
  const double ra = setup.UsesRa() ? values.v[ComponentValues::kBpRa] : 0.0;

  for (double f : fs) {
    const double s = kTwoPi * f;
    LadderResponse low = IntoDriver(lp, setup.Rw, DriverLoad(drivers, kWoofer, f, s), s);
    LadderResponse high = IntoDriver(hp, setup.Rt, DriverLoad(drivers, kTweeter, f, s), s);
    LadderResponse band{core::kComplexZero, core::kComplexZero};
    if (three) {
      if (const auto zm = DriverLoad(drivers, kMidrange, f, s)) {
        // The ladder into Ra and the midrange; the midrange has its share.
        const ComplexValue load = *zm + ComplexValue{ra, 0.0};
        band = AnalyseLadderInto(bp, core::ComplexRecip(load), s);
        // The ladder's transfer ends at Ra and the midrange in series. With Ra = 2 and a midrange
        // of 6 + 0j the load is 8, and the driver keeps 6/8 = 0.75 of it.
        band.H = band.H * (*zm / load);
      } else {
        band = AnalyseLadder(bp, rBand, s);
        band.H = setup.Rm / rBand * band.H;
      }
    }
    // Reversal negates the midrange of a three-way design and the tweeter of a two-way one. It
    // must come before the quantities and the acoustic products are formed, or the sums would miss
    // it.
    if (reverse) {
      ComplexValue& h = three ? band.H : high.H;
      h = -1.0 * h;
    }
    set.network.value.push_back(ResponseQuantities(low, band, high, three));
    set.impedancePhase.push_back(Degrees(InputImpedance(low, band, high, three)));

    // The order low, band, high has to match the way indices, as section and drivers.way are read
    // with the same w.
    const std::array<const LadderResponse*, kWayCount> section{&low, &band, &high};
    ComplexValue sum = core::kComplexZero;
    for (int w = 0; w < kWayCount; ++w) {
      if (!ways[w] || !drivers.way[w].response) continue;
      const ComplexValue p = section[w]->H * drivers.way[w].response->At(f);
      set.wayLevel[w].push_back(Db(p));
      set.wayPhase[w].push_back(Degrees(p));
      sum = sum + p;
    }
    // A value is pushed even where a file does not reach f: the NaN of one way makes the sum NaN
    // there, and the entries stay aligned with the frequencies.
    if (set.complete) {
      set.sumLevel.push_back(Db(sum));
      set.sumPhase.push_back(Degrees(sum));
    }
  }
  return set;
}

}  // namespace pellanor
