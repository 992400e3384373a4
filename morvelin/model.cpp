#include "morvelin/model.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "morvelin/misc_calc.h"

namespace morvelin {

namespace {

using core::ComplexValue;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kReferencePressure = 2e-5;  // 20 µPa

// Below this |ΓL| the quotient sinh(ΓL)/Γ is taken from its series: the
// exponential form loses digits to cancellation there and is 0/0 at Γ = 0
// (the cut-off of a flared line without fibre).
constexpr double kSeriesLimit = 1e-3;

// Whether every constant is a number. 1/cL stands for the line sound speed,
// which the fibre factor divides by.
bool ConstantsFinite(const LineModel& m) {
  const double values[] = {
      m.lambda, m.tau, m.delta, m.sqrtF,    m.ZL,        m.m,         m.k1,  m.k2,
      m.k3,     m.k4,  m.k5,    m.k6,       m.series.Ls, m.series.Es, m.RMS, m.MMS,
      m.CMS,    m.Vc,  m.S0,    1.0 / m.cL, m.rho,       m.c,
  };
  return std::all_of(std::begin(values), std::end(values),
                     [](double v) { return std::isfinite(v); });
}

// L·(1 + z²/6 + z⁴/120 + z⁶/5040) with z = ΓL, the series of sinh(ΓL)/Γ.
ComplexValue SinhOverGammaSeries(ComplexValue z, double L) {
  const ComplexValue z2 = core::ComplexMul(z, z);
  ComplexValue s = core::ComplexScale(1.0 / 5040.0, z2);
  s = core::ComplexMul(core::ComplexAdd(s, core::MakeComplex(1.0 / 120.0, 0.0)), z2);
  s = core::ComplexMul(core::ComplexAdd(s, core::MakeComplex(1.0 / 6.0, 0.0)), z2);
  return core::ComplexScale(L, core::ComplexAdd(s, core::kComplexOne));
}

ComplexValue NaNComplex() {
  return core::MakeComplex(kNaN, kNaN);
}

}  // namespace

LineModel SetupLineModel(const SystemSlot& slot, const core::AirConditions& air) {
  LineModel model;
  const FibreDrag drag = ComputeFibreDrag(slot);
  model.lambda = drag.lambda;
  model.tau = drag.tau;

  const double rhoL = slot.rhoL;
  const double cL = slot.cL;
  const double F = slot.Flare;
  const double L = slot.LineLength;
  model.delta = slot.PackingDensity / rhoL + 1.0;
  model.sqrtF = std::sqrt(F);
  model.ZL = rhoL * (cL * cL) * model.sqrtF / slot.S0;
  model.m = -std::log(F) / (2.0 * L);
  model.m2 = core::MakeComplex(model.m * model.m, 0.0);

  const core::DriverData& d = slot.driver;
  const double Bl = slot.Bl;
  model.Sd = d.SD / 10000.0;
  const double Sd = model.Sd;
  model.k1 = d.RE * Sd / Bl;
  model.k2 = Sd / Bl;
  model.k3 = d.RE / (Bl * Sd);
  model.k4 = 1.0 / (Bl * Sd);
  model.k5 = Bl / Sd;
  model.k6 = d.RE * slot.MMS / (Bl * Sd);

  core::PassiveEqData passive = slot.passive;
  passive.Rs = 0.0;
  model.series = core::PrepareSeries(passive);

  model.eqOrder = EqOrderOf(slot);
  model.eq = core::EqPolynomial(core::NormaliseEq(slot.eq, d.fS));

  model.fS = d.fS;
  model.RMS = slot.RMS;
  model.MMS = slot.MMS;
  model.CMS = slot.CMS;
  model.L = L;
  model.F = F;
  model.Vc = slot.CouplingVolume;
  model.S0 = slot.S0;
  model.cL = cL;
  model.rho = air.AirDensity;
  model.c = air.SoundSpeed;

  // The stored rhoL stands for the line's sound speed and porosity; when those
  // give no density (a zero porosity, say) a number still stored from before
  // does not make the line valid.
  model.valid = ConstantsFinite(model) && std::isfinite(InLineAirDensity(cL, slot.Porosity));
  return model;
}

namespace {

// The three steps of the response at one frequency. ComputeSystemCurves runs
// each step for every grid point before the next, so the processor overlaps
// the points' divisions; each point still takes the same operations.

// Step 1: the fibre factor and the propagation constant.
void Propagation(const LineModel& model, double w, LineTerms& t) {
  using namespace core;
  const double q = w / model.cL;
  const double wtau = w * model.tau;
  t.K = ComplexDiv(ComplexScale(-(q * q), MakeComplex(model.delta, wtau)), MakeComplex(1.0, wtau));
  t.Gamma = ComplexSqrt(ComplexAdd(model.m2, t.K));
}

// Step 2: the line ends and the coupling volume, from sinh and cosh of ΓL.
void LineEnds(const LineModel& model, double w, const core::SinhCosh& hyperbolic, LineTerms& t) {
  using namespace core;
  const ComplexValue jw = MakeComplex(0.0, w);
  const ComplexValue GL = ComplexScale(model.L, t.Gamma);
  const ComplexValue sh = hyperbolic.sinh;
  const ComplexValue ch = hyperbolic.cosh;
  if (ComplexAbs(GL) < kSeriesLimit) {
    const ComplexValue S = SinhOverGammaSeries(GL, model.L);
    t.X = ComplexDiv(ComplexMul(ComplexScale(model.ZL, t.K), S), jw);
    t.Y = ComplexScale(model.sqrtF, ComplexAdd(ch, ComplexScale(model.m, S)));
  } else {
    t.X = ComplexDiv(ComplexMul(ComplexScale(model.ZL, ComplexDiv(t.K, t.Gamma)), sh), jw);
    t.Y = ComplexScale(model.sqrtF, ComplexAdd(ch, ComplexDiv(ComplexScale(model.m, sh), t.Gamma)));
  }

  // The coupling volume's compliance is that of the ambient air.
  const double stiffness = model.rho * (model.c * model.c);
  t.W = ComplexAdd(
      t.Y, ComplexDiv(ComplexScale(model.Vc, ComplexMul(t.X, jw)), MakeComplex(stiffness, 0.0)));
}

// Step 3: the driver with its series equalizer on the line.
LineResponse DriverOnLine(const LineModel& model, double w, const LineTerms& t) {
  using namespace core;
  LineResponse r;
  if (!model.valid) {
    r.U = r.Zin = r.Uc = r.UeMinus = NaNComplex();
    return r;
  }
  // Per unit net volume velocity: the back pressure on the cone and the cone
  // volume velocity (the exit is open: zero pressure there).
  const ComplexValue Wm1 = ComplexSub(t.W, kComplexOne);
  const ComplexValue Pn = ComplexDiv(t.X, Wm1);
  const ComplexValue Qn = ComplexDiv(t.W, Wm1);

  const ComplexValue Zeq = SeriesImpedance(model.series, w);
  const ComplexValue Zm = MakeComplex(model.RMS, w * model.MMS - 1.0 / (w * model.CMS));

  const ComplexValue a11 = ComplexAdd(MakeComplex(model.k1, 0.0), ComplexScale(model.k2, Zeq));
  const ComplexValue a12 = ComplexAdd(
      MakeComplex(model.k5, 0.0),
      ComplexMul(ComplexAdd(MakeComplex(model.k3, 0.0), ComplexScale(model.k4, Zeq)), Zm));
  const double a21 = model.k2;
  const ComplexValue a22 = ComplexScale(model.k4, Zm);

  // Voltage and current per unit net volume velocity.
  const ComplexValue D = ComplexAdd(ComplexMul(a11, Pn), ComplexMul(a12, Qn));
  const ComplexValue E = ComplexAdd(ComplexScale(a21, Pn), ComplexMul(a22, Qn));

  r.U = ComplexRecip(D);
  r.Zin = ComplexDiv(D, E);
  r.Uc = ComplexMul(Qn, r.U);
  r.UeMinus = ComplexSub(r.U, ComplexMul(Qn, r.U));
  return r;
}

}  // namespace

LineTerms ComputeLineTerms(const LineModel& model, double w) {
  LineTerms t;
  Propagation(model, w, t);
  LineEnds(model, w, core::ComplexSinhCosh(core::ComplexScale(model.L, t.Gamma)), t);
  return t;
}

LineResponse SystemResponse(const LineModel& model, double w) {
  if (!model.valid) return DriverOnLine(model, w, LineTerms{});
  return DriverOnLine(model, w, ComputeLineTerms(model, w));
}

double DecibelOf(ComplexValue z) {
  const double a = core::ComplexAbs(z);
  if (a <= 0.0) return std::numeric_limits<double>::lowest();
  return 20.0 * std::log10(a);
}

double PhaseOf(ComplexValue z) {
  return core::ComplexArg(z) * (180.0 / std::numbers::pi);
}

SystemCurves ComputeSystemCurves(const LineModel& model) {
  return ComputeCurvesAt(model, core::FrequencyGrid());
}

SystemCurves ComputeCurvesAt(const LineModel& model, std::span<const double> grid) {
  using namespace core;
  const size_t n = std::min(grid.size(), kGridPoints);
  SystemCurves c;
  const double splScale = model.rho / (model.k6 * kTwoPi * kReferencePressure);
  std::array<double, kGridPoints> omega;
  std::array<LineTerms, kGridPoints> terms;
  std::array<SinhCosh, kGridPoints> hyperbolic;
  std::array<LineResponse, kGridPoints> responses;
  for (size_t k = 0; k < n; ++k) {
    omega[k] = kTwoPi * grid[k];
    Propagation(model, omega[k], terms[k]);
  }
  for (size_t k = 0; k < n; ++k)
    hyperbolic[k] = ComplexSinhCosh(ComplexScale(model.L, terms[k].Gamma));
  for (size_t k = 0; k < n; ++k) LineEnds(model, omega[k], hyperbolic[k], terms[k]);
  for (size_t k = 0; k < n; ++k) responses[k] = DriverOnLine(model, omega[k], terms[k]);
  for (size_t k = 0; k < n; ++k) {
    const double f = grid[k];
    const double w = omega[k];
    const LineResponse& r = responses[k];
    const ComplexValue H = ComplexMul(ComplexScale(model.k6, MakeComplex(0.0, w)), r.U);
    c.values[kLineMag][k] = DecibelOf(H);
    c.values[kLinePhase][k] = PhaseOf(H);
    const ComplexValue splH = ComplexScale(splScale, H);
    ComplexValue Heq = kComplexOne;
    if (model.eqOrder == 0) {
      // Heq is 1: the equalizer curves are 0 dB and 0 degrees, and the total
      // is the line system.
      c.values[kEqMag][k] = 0.0;
      c.values[kEqPhase][k] = 0.0;
      c.values[kTotalMag][k] = c.values[kLineMag][k];
      c.values[kTotalPhase][k] = c.values[kLinePhase][k];
      c.splPerVolt[k] = DecibelOf(splH);
    } else {
      Heq = EqResponse(model.eq, f / model.fS);
      const ComplexValue total = ComplexMul(H, Heq);
      c.values[kEqMag][k] = DecibelOf(Heq);
      c.values[kEqPhase][k] = PhaseOf(Heq);
      c.values[kTotalMag][k] = DecibelOf(total);
      c.values[kTotalPhase][k] = PhaseOf(total);
      c.splPerVolt[k] = DecibelOf(ComplexMul(splH, Heq));
    }
    c.values[kImpedanceMag][k] = ComplexAbs(r.Zin);
    c.values[kImpedancePhase][k] = PhaseOf(r.Zin);

    c.excursionPerVolt[k] =
        ComplexAbs(ComplexDiv(ComplexMul(Heq, r.Uc), MakeComplex(0.0, w * model.Sd))) * 1000.0;
    c.exitSpeedPerVolt[k] =
        ComplexAbs(ComplexMul(Heq, r.UeMinus)) * model.F / (model.S0 * model.cL) * 100.0;
  }
  return c;
}

}  // namespace morvelin
