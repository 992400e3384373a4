#include "vortamen/sweep_design.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "box/max_spl.h"
#include "core/driver.h"
#include "core/grid.h"
#include "core/poly.h"
#include "core/usable_cutoff.h"
#include "vortamen/fast_peaks.h"
#include "vortamen/misc_calc.h"
#include "vortamen/model.h"

namespace vortamen {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kReferencePressure = 2e-5;  // 20 µPa

// The largest of the values, none when any has none.
double Highest(std::span<const double> values) {
  double top = -std::numeric_limits<double>::infinity();
  for (double v : values) {
    if (std::isnan(v)) return kNaN;
    top = std::max(top, v);
  }
  return top;
}

// The level above 0 dB: 0 when the response never rises above it.
double Above0(double dB) {
  return std::isnan(dB) ? kNaN : std::max(0.0, dB);
}

// The maximum SPL from the SPL and the RMS cone excursion for 1 V.
double MaximumSpl(const core::DriverData& d, double splPerVolt, double excursionPerVolt) {
  return box::MaximumSpl(splPerVolt, excursionPerVolt, box::RatedLevel(d), d.xmax);
}

double DriveVolts(const SweepPlan& plan, const SystemSlot& s) {
  return std::sqrt(plan.watts * s.driver.RE);
}

// The box values of the row and whether the design is a box at all; the
// computed values start as none.
SweepRow BoxPart(const SweepPlan& plan, const SystemSlot& s, uint64_t index) {
  SweepRow r;
  r.index = index;
  r.VB = s.VB;
  r.fB = s.fB;
  r.fP = s.fP;
  r.VP = s.VP;
  r.fC = kNaN;
  r.f3B = r.f3S = r.usableF3 = r.dip = r.ripple = r.output = r.maxSpl = r.ventLength = kNaN;
  r.excursion = kNaN;
  r.volume = s.VB;
  const BoxKind kind = KindOf(s);
  if (kind == BoxKind::Closed) {
    r.fB = r.fP = r.VP = kNaN;
    r.fC = ClosedBoxResonance(s);
  }
  if (kind == BoxKind::Vented) {
    r.fP = r.VP = kNaN;
    r.ventLength = VentLength(s.fB, s.VentDiameter / 2.0, s.VB, plan.air.SoundSpeed);
  }
  if (!(s.VB > 0.0)) {
    r.note = "VB is 0";
  } else if (kind == BoxKind::Vented && !(s.fB > 0.0)) {
    r.note = "fB is 0";
  } else if (kind == BoxKind::PassiveRadiator && !(s.VP > 0.0)) {
    r.note = "VP is 0";
  } else if (kind == BoxKind::PassiveRadiator && !(s.fP > 0.0)) {
    r.note = "fP is 0";
  } else if (kind == BoxKind::Vented && VentTooShort(r.ventLength)) {
    r.note = "vent length <= 0";
  }
  return r;
}

// The power response |N/D|² (times |H|² with the equalizer) at x = f/fS.
double PowerResponse(const ResponsePolynomials& p, double x, bool withEqualizer) {
  const double u = x * x;
  const double u3 = u * u * u;
  using core::Horner;
  const double N2 = u3 * Horner(SquaredMagnitudeInX2(std::array{p.N[0], p.N[1], p.N[2]}), u);
  const double H2 = withEqualizer ? u3 / Horner(SquaredMagnitudeInX2(p.E), u) : 1.0;
  return N2 * H2 / Horner(SquaredMagnitudeInX2(p.D), u);
}

// A cut-off search can settle where the response is far from half power
// (at x near 0, where the function it solves vanishes as well, when the
// response dips below -3 dB in the passband): such a result is no cut-off.
bool AtHalfPower(const ResponsePolynomials& p, double x, bool withEqualizer) {
  const double level = 10.0 * std::log10(PowerResponse(p, x, withEqualizer));
  return std::fabs(level - 10.0 * std::log10(0.5)) <= 0.1;
}

// The misc window's cut-offs, where they are half-power points.
void SetCutOffs(const SystemSlot& s, const ResponsePolynomials& p, const CutOffs& cut,
                SweepRow& r) {
  const double fS = s.driver.fS;
  const bool withEq = EqOrderOf(s) != 0;
  const bool sound = cut.valid && AtHalfPower(p, cut.f3B / fS, false) &&
                     (!withEq || AtHalfPower(p, cut.f3S / fS, true));
  r.f3B = sound ? cut.f3B : kNaN;
  r.f3S = sound ? cut.f3S : kNaN;
}

// The grid's frequencies on the polynomials' variable x = f/fS.
core::GridArray GridInX(double fS) {
  core::GridArray xs{};
  const core::GridArray& grid = core::FrequencyGrid();
  for (size_t k = 0; k < grid.size(); ++k) xs[k] = grid[k] / fS;
  return xs;
}

// The usable cut-off in Hz from its value on x: the grid's own lowest
// frequency when the whole grid is at or above half power.
double UsableInHz(const core::UsableCutOff& u, double fS) {
  if (u.first == 0) return core::FrequencyGrid()[0];
  return u.x * fS;
}

// The usable cut-off of the system response on the grid (the box alone
// without an equalizer).
core::UsableCutOff UsableCutOffOf(const ResponsePolynomials& p, double fS, bool withEqualizer) {
  const core::GridArray xs = GridInX(fS);
  return core::FindUsableCutOff(xs, HalfPowerOf(p, withEqualizer));
}

// The same from a band start found already (EvaluateFastCutOffs): the
// refinement below it, with the same operations.
core::UsableCutOff RefinedUsableCutOff(const ResponsePolynomials& p, double fS, bool withEqualizer,
                                       size_t first) {
  core::UsableCutOff u;
  u.first = first;
  const core::GridArray& grid = core::FrequencyGrid();
  if (first >= grid.size()) return u;
  // The two grid points on x as GridInX gives them.
  const double hi = grid[first] / fS;
  u.x = first == 0
            ? hi
            : core::RefineUsableCutOff(grid[first - 1] / fS, hi, HalfPowerOf(p, withEqualizer));
  return u;
}

}  // namespace

SystemSlot SweepPlan::Design(uint64_t index) const {
  SystemSlot s = space.Design(index);
  ApplyTuningRule(s);
  return s;
}

SweepRow ExactRow(const SweepPlan& plan, uint64_t index) {
  const SystemSlot s = plan.Design(index);
  SweepRow r = BoxPart(plan, s, index);
  if (!r.note.empty()) return r;
  const ResponsePolynomials p = BuildPolynomials(s);
  SetCutOffs(s, p, ComputeCutOffs(s, p), r);
  const SystemCurves c = EvaluateSystem(s, plan.air);
  const core::UsableCutOff usable = UsableCutOffOf(p, s.driver.fS, EqOrderOf(s) != 0);
  r.usableF3 = UsableInHz(usable, s.driver.fS);
  r.dip = core::DipBelow0(c.systemMag, usable.first);
  r.ripple = Above0(Highest(c.systemMag));
  if (c.hasVentOrPR) r.output = Highest(c.ventOrPRPerVolt) * DriveVolts(plan, s);
  r.excursion = std::numbers::sqrt2 * Highest(c.excursionPerVolt) * DriveVolts(plan, s);
  const double f = plan.splAt;
  const SystemCurves at = EvaluateAt(s, plan.air, std::span(&f, 1));
  r.maxSpl = MaximumSpl(s.driver, at.splPerVolt[0], at.excursionPerVolt[0]);
  return r;
}

void FastRows(const SweepPlan& plan, uint64_t first, std::span<SweepRow> rows) {
  const size_t n = std::min(rows.size(), kFastLanes);
  std::array<FastSystem, kFastLanes> systems{};
  std::array<SystemSlot, kFastLanes> slots{};
  std::array<size_t, kFastLanes> lane{};
  size_t used = 0;
  for (size_t i = 0; i < n; ++i) {
    slots[i] = plan.Design(first + i);
    rows[i] = BoxPart(plan, slots[i], first + i);
    if (!rows[i].note.empty()) continue;
    const BoxKind kind = KindOf(slots[i]);
    systems[used] = {BuildPolynomials(slots[i]), slots[i].driver.fS, EqOrderOf(slots[i]) != 0,
                     kind == BoxKind::PassiveRadiator};
    lane[used++] = i;
  }
  std::array<CutOffs, kFastLanes> cuts{};
  std::array<FastUsable, kFastLanes> usable{};
  EvaluateFastCutOffs(std::span(systems.data(), used), cuts, usable);
  std::array<size_t, kFastLanes> bandStarts{};
  for (size_t j = 0; j < used; ++j) bandStarts[j] = usable[j].first;
  std::array<FastPeaks, kFastLanes> peaks{};
  EvaluateFastPeaks(std::span(systems.data(), used), plan.splAt, peaks,
                    std::span(bandStarts.data(), used));

  const core::DriverDerived baseDerived = core::ComputeDriverDerived(plan.Base().driver, plan.air);
  for (size_t j = 0; j < used; ++j) {
    SweepRow& r = rows[lane[j]];
    const SystemSlot& s = slots[lane[j]];
    const FastPeaks& p = peaks[j];
    // The driver of the design: the base's unless a driver field is swept.
    const core::DriverData& d = s.driver;
    const core::DriverDerived derived =
        plan.driverSwept ? core::ComputeDriverDerived(d, plan.air) : baseDerived;
    const double V = DriveVolts(plan, s);
    const bool output = KindOf(s) != BoxKind::Closed;
    // Squares far from 1 could have lost digits to overflow or underflow:
    // such a design, and one with a value that is not a number, takes the
    // exact path.
    auto sound = [](double v) { return v > 1e-280 && v < 1e280; };
    const bool band = bandStarts[j] < core::kGridPoints;
    if (!std::isfinite(p.check) || !sound(p.systemPeak) || !sound(p.systemAt) ||
        !sound(p.excursionAt) || !sound(p.excursionPeak) || (output && !sound(p.outputPeak)) ||
        (band && !sound(p.bandLow))) {
      r = ExactRow(plan, r.index);
      continue;
    }
    SetCutOffs(s, systems[j].p, cuts[j], r);
    const core::UsableCutOff u =
        usable[j].settled
            ? core::UsableCutOff{usable[j].first, usable[j].x}
            : RefinedUsableCutOff(systems[j].p, s.driver.fS, systems[j].withEq, usable[j].first);
    r.usableF3 = UsableInHz(u, s.driver.fS);
    r.dip = band ? 0.0 - std::min(0.0, 10.0 * std::log10(p.bandLow)) : kNaN;
    r.ripple = Above0(10.0 * std::log10(p.systemPeak));
    if (output) {
      const double U = kTwoPi * d.fS * derived.DisplacementPerVolt * std::sqrt(p.outputPeak);
      // The PR's volume velocity is over f already.
      r.output =
          (KindOf(s) == BoxKind::Vented ? VentAirSpeedPercent(U, VentArea(s), plan.air.SoundSpeed)
                                        : PrExcursionMm(U, 1.0, s.PRArea)) *
          V;
    }
    const double spl =
        20.0 * std::log10(std::sqrt(p.systemAt) * derived.PressurePerVolt / kReferencePressure);
    const double excursion = 1000.0 * derived.ExcursionPerVolt * std::sqrt(p.excursionAt);
    r.maxSpl = MaximumSpl(d, spl, excursion);
    r.excursion =
        std::numbers::sqrt2 * (1000.0 * derived.ExcursionPerVolt * std::sqrt(p.excursionPeak)) * V;
  }
}

}  // namespace vortamen
