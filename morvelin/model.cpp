#include "morvelin/model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>

#include "box/derived.h"
#include "core/driver.h"
#include "core/lanes.h"
#include "core/maths.h"
#include "core/poly.h"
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
  const core::MotorConstants& k = m.motor;
  const double values[] = {
      m.lambda,    m.tau,       m.delta,     m.sqrtF,   m.ZL,      m.m,
      k.RESdPerBl, k.SdPerBl,   k.REPerBlSd, k.PerBlSd, k.BlPerSd, k.REMMSPerBlSd,
      m.series.Ls, m.series.Es, m.RMS,       m.MMS,     m.CMS,     m.Vc,
      m.S0,        1.0 / m.cL,  m.rho,       m.c,
  };
  return std::all_of(std::begin(values), std::end(values),
                     [](double v) { return std::isfinite(v); });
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
  model.motor = core::ComputeMotorConstants(d.RE, Bl, model.Sd, slot.MMS);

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
  // Nor do derived values stored from before make a driver whose entries
  // leave them undefined (a QES of 0, say) computable.
  model.valid = model.valid && box::StoredDerivedDefined(core::ComputeDriverDerived(d, air));
  return model;
}

namespace {

// The response is written once for one frequency (C = core::ComplexValue,
// R = double) and for two at a time (C = core::ComplexPack, R = core::Pack):
// each lane of a pack takes exactly the operations of the single point.
using namespace core;

// L·(1 + z²/6 + z⁴/120 + z⁶/5040) with z = ΓL, the series of sinh(ΓL)/Γ.
template <class C>
C SinhOverGammaSeries(C z, double L) {
  const C z2 = z * z;
  C s = (1.0 / 5040.0) * z2;
  s = (s + Broadcast<C>(MakeComplex(1.0 / 120.0, 0.0))) * z2;
  s = (s + Broadcast<C>(MakeComplex(1.0 / 6.0, 0.0))) * z2;
  return L * (s + Broadcast<C>(kComplexOne));
}

template <class C>
struct Terms {
  C K, Gamma, X, Y, W;
};

// The fibre factor K and the argument m² + K of the propagation constant's
// square root.
template <class C, class R>
void Propagation(const LineModel& model, R w, C& K, C& argument) {
  const R q = w / model.cL;
  const R wtau = w * model.tau;
  K = -(q * q) * MakeComplex(model.delta, wtau) / MakeComplex(1.0, wtau);
  argument = Broadcast<C>(model.m2) + K;
}

// The line seen from the driver end and the coupling volume, from K, Γ and
// sinh and cosh of ΓL: X·jω and Y/√F from sinh(ΓL)/Γ, or from its series
// where |ΓL| is small.
template <class C, class R>
Terms<C> LineEnds(const LineModel& model, R w, const C& K, const C& Gamma, const C& GL,
                  const SinhCoshOf<C>& h) {
  Terms<C> t;
  t.K = K;
  t.Gamma = Gamma;
  const C jw = MakeComplex(0.0, w);
  C Xjw = model.ZL * (K / Gamma) * h.sinh;
  C Yn = h.cosh + model.m * h.sinh / Gamma;
  const auto small = ComplexAbs(GL) < kSeriesLimit;
  if (AnyLane(small)) {
    const C S = SinhOverGammaSeries(GL, model.L);
    Xjw = Select(small, model.ZL * K * S, Xjw);
    Yn = Select(small, h.cosh + model.m * S, Yn);
  }
  t.X = Xjw / jw;
  t.Y = model.sqrtF * Yn;

  // The coupling volume's compliance is that of the ambient air.
  const double stiffness = model.rho * (model.c * model.c);
  t.W = t.Y + model.Vc * (t.X * jw) / Broadcast<C>(MakeComplex(stiffness, 0.0));
  return t;
}

// The line terms at one frequency.
Terms<ComplexValue> LineTermsAt(const LineModel& model, double w) {
  ComplexValue K, argument;
  Propagation(model, w, K, argument);
  const ComplexValue Gamma = ComplexSqrt(argument);
  const ComplexValue GL = model.L * Gamma;
  return LineEnds(model, w, K, Gamma, GL, ComplexSinhCosh(GL));
}

template <class C>
struct Response {
  C U, Zin, Uc, UeMinus;
};

// The driver with its series equalizer on the line.
template <class C, class R>
Response<C> DriverOnLine(const LineModel& model, R w, const Terms<C>& t) {
  // Per unit net volume velocity: the back pressure on the cone and the cone
  // volume velocity (the exit is open: zero pressure there).
  const C Wm1 = t.W - Broadcast<C>(kComplexOne);
  const C Pn = t.X / Wm1;
  const C Qn = t.W / Wm1;

  const C Zeq = SeriesImpedance(model.series, w);
  const C Zm = MakeComplex(model.RMS, w * model.MMS - 1.0 / (w * model.CMS));

  const MotorConstants& k = model.motor;
  const C a11 = Broadcast<C>(MakeComplex(k.RESdPerBl, 0.0)) + k.SdPerBl * Zeq;
  const C a12 = Broadcast<C>(MakeComplex(k.BlPerSd, 0.0)) +
                (Broadcast<C>(MakeComplex(k.REPerBlSd, 0.0)) + k.PerBlSd * Zeq) * Zm;
  const double a21 = k.SdPerBl;
  const C a22 = k.PerBlSd * Zm;

  // Voltage and current per unit net volume velocity.
  const C D = a11 * Pn + a12 * Qn;
  const C E = a21 * Pn + a22 * Qn;

  Response<C> r;
  r.U = ComplexRecip(D);
  r.Zin = D / E;
  r.Uc = Qn * r.U;
  r.UeMinus = r.U - Qn * r.U;
  return r;
}

// 20·log10 of a magnitude; the most negative finite real for zero.
double DecibelsOfMagnitude(double a) {
  if (a <= 0.0) return std::numeric_limits<double>::lowest();
  return 20.0 * core::Log10(a);
}

// The same at every point of the grid, the library's logarithms in a loop
// of their own.
void LevelsOf(const core::GridPacks<core::Pack>& magnitude, CurveValues& out) {
  for (size_t i = 0; i < kGridPoints; ++i)
    out[i] = DecibelsOfMagnitude(core::PointOf(magnitude, i));
}

// The angle of every value in degrees as PhaseOf takes it (arg·(180/π), not
// core::PhasesOf's arg·180/π).
void AnglesOf(const core::GridPacks<core::ComplexPack>& z, CurveValues& out) {
  for (size_t i = 0; i < kGridPoints; ++i) out[i] = PhaseOf(core::PointOf(z, i));
}

}  // namespace

LineTerms ComputeLineTerms(const LineModel& model, double w) {
  const Terms<ComplexValue> t = LineTermsAt(model, w);
  return LineTerms{t.K, t.Gamma, t.X, t.Y, t.W};
}

LineResponse SystemResponse(const LineModel& model, double w) {
  if (!model.valid) {
    const ComplexValue nan = NaNComplex();
    return LineResponse{nan, nan, nan, nan};
  }
  const Response<ComplexValue> r = DriverOnLine(model, w, LineTermsAt(model, w));
  return LineResponse{r.U, r.Zin, r.Uc, r.UeMinus};
}

double DecibelOf(ComplexValue z) {
  return DecibelsOfMagnitude(core::ComplexAbs(z));
}

double PhaseOf(ComplexValue z) {
  return core::ComplexArg(z) * (180.0 / std::numbers::pi);
}

SystemCurves ComputeSystemCurves(const LineModel& model) {
  return ComputeCurvesAt(model, core::FrequencyGrid());
}

namespace {

// The points two at a time, each step of the response for all points before
// the next (so the divisions of different points overlap), the library calls
// in loops of their own. The lanes past the last frequency repeat it, and
// their copies are thrown away. Every curve, or (kAll false) only those a
// design search reads, the total level, the cone excursion and the exit's
// air speed, each with the bits of the whole computation.
template <bool kAll>
SystemCurves CurvesOf(const LineModel& model, std::span<const double> frequencies) {
  using namespace core;
  constexpr size_t kPairs = kGridPacks;
  using ComplexPacks = GridPacks<ComplexPack>;
  if (frequencies.empty()) return {};
  const GridPacks<Pack> f = PackedFrequencies(frequencies);
  GridPacks<Pack> w;
  for (size_t j = 0; j < kPairs; ++j) w[j] = kTwoPi * f[j];

  GridPacks<Response<ComplexPack>> r;
  if (model.valid) {
    ComplexPacks K, argument, GL;
    for (size_t j = 0; j < kPairs; ++j) Propagation(model, w[j], K[j], argument[j]);
    const ComplexPacks Gamma = ComplexSqrtOf(argument);
    for (size_t j = 0; j < kPairs; ++j) GL[j] = model.L * Gamma[j];
    const std::array<SinhCoshOf<ComplexPack>, kPairs> h = ComplexSinhCoshOf(GL);
    for (size_t j = 0; j < kPairs; ++j)
      r[j] = DriverOnLine(model, w[j], LineEnds(model, w[j], K[j], Gamma[j], GL[j], h[j]));
  } else {
    const ComplexPack nan = Broadcast<ComplexPack>(NaNComplex());
    r.fill(Response<ComplexPack>{nan, nan, nan, nan});
  }

  // The curves' complex values and magnitudes at every point.
  const double splScale = model.rho / (model.motor.REMMSPerBlSd * kTwoPi * kReferencePressure);
  const bool withEq = model.eqOrder != 0;
  ComplexPacks H, Heq, total, Zin;
  GridPacks<Pack> absH, absHeq, absTotal, absSpl, excursion, exit, impedance;
  SystemCurves c;
  for (size_t j = 0; j < kPairs; ++j) {
    H[j] = model.motor.REMMSPerBlSd * MakeComplex(0.0, w[j]) * r[j].U;
    Heq[j] = Broadcast<ComplexPack>(kComplexOne);
    if (withEq) {
      // EqResponse: (jx)³ over the equalizer's denominator.
      const Pack x = f[j] / model.fS;
      Heq[j] = MakeComplex(0.0, -(x * x * x)) / PolyAtJwFixed<3>(model.eq, x);
    }
    total[j] = H[j] * Heq[j];
    absTotal[j] = ComplexAbs(total[j]);
    if constexpr (kAll) {
      absH[j] = ComplexAbs(H[j]);
      absHeq[j] = ComplexAbs(Heq[j]);
      absSpl[j] = ComplexAbs(splScale * H[j] * Heq[j]);
      impedance[j] = ComplexAbs(r[j].Zin);
      Zin[j] = r[j].Zin;
    }
    excursion[j] = ComplexAbs(Heq[j] * r[j].Uc / MakeComplex(0.0, w[j] * model.Sd)) * 1000.0;
    exit[j] = ComplexAbs(Heq[j] * r[j].UeMinus) * model.F / (model.S0 * model.cL) * 100.0;
  }
  Unpack(excursion, c.excursionPerVolt);
  Unpack(exit, c.exitSpeedPerVolt);
  if constexpr (!kAll) {
    // Where the total is the line's (below), |H·1| has the bits of |H|.
    LevelsOf(absTotal, c.values[kTotalMag]);
    return c;
  }
  Unpack(impedance, c.values[kImpedanceMag]);

  // The levels and angles, point by point.
  LevelsOf(absH, c.values[kLineMag]);
  LevelsOf(absSpl, c.splPerVolt);
  AnglesOf(H, c.values[kLinePhase]);
  AnglesOf(Zin, c.values[kImpedancePhase]);
  // Without an equalizer Heq is 1, and H·1 is H wherever no zero changes its
  // sign and nothing is infinite: then the total curves are the line's.
  const bool totalIsLine = !withEq && SameBits(total, H);
  if (totalIsLine) {
    c.values[kTotalMag] = c.values[kLineMag];
    c.values[kTotalPhase] = c.values[kLinePhase];
  } else {
    LevelsOf(absTotal, c.values[kTotalMag]);
    AnglesOf(total, c.values[kTotalPhase]);
  }
  if (withEq) {
    LevelsOf(absHeq, c.values[kEqMag]);
    AnglesOf(Heq, c.values[kEqPhase]);
  } else {
    c.values[kEqMag].fill(DecibelOf(kComplexOne));
    c.values[kEqPhase].fill(PhaseOf(kComplexOne));
  }
  return c;
}

}  // namespace

SystemCurves ComputeCurvesAt(const LineModel& model, std::span<const double> frequencies) {
  return CurvesOf<true>(model, frequencies);
}

SystemCurves ComputeSearchCurves(const LineModel& model) {
  return CurvesOf<false>(model, core::FrequencyGrid());
}

namespace {

// One frequency as ComputeCurvesAt takes it in one lane: the line's
// response, the cone's velocity term H and the equalizer's response (1 where
// there is none, so |H·1| is |H| wherever that is finite).
struct PointSolution {
  double w;
  LineResponse r;
  core::ComplexValue H, Heq;
};

PointSolution SolveAt(const LineModel& model, double f) {
  using namespace core;
  PointSolution s;
  s.w = kTwoPi * f;
  s.r = SystemResponse(model, s.w);
  s.H = model.motor.REMMSPerBlSd * MakeComplex(0.0, s.w) * s.r.U;
  s.Heq = kComplexOne;
  if (model.eqOrder != 0) {
    const double x = f / model.fS;
    s.Heq = MakeComplex(0.0, -(x * x * x)) / PolyAtJwFixed<3>(model.eq, x);
  }
  return s;
}

}  // namespace

PerVolt PerVoltAt(const LineModel& model, double f) {
  using namespace core;
  const PointSolution s = SolveAt(model, f);
  const double splScale = model.rho / (model.motor.REMMSPerBlSd * kTwoPi * kReferencePressure);
  return {DecibelsOfMagnitude(ComplexAbs(splScale * s.H * s.Heq)),
          ComplexAbs(s.Heq * s.r.Uc / MakeComplex(0.0, s.w * model.Sd)) * 1000.0};
}

double SystemLevelAt(const LineModel& model, double f) {
  const PointSolution s = SolveAt(model, f);
  return DecibelsOfMagnitude(core::ComplexAbs(s.H * s.Heq));
}

}  // namespace morvelin
