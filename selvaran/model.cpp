#include "selvaran/model.h"

#include <cmath>
#include <numbers>

namespace selvaran {

namespace {

using core::ComplexRecip;
using core::ComplexValue;
using core::MakeComplex;

constexpr double kPi = std::numbers::pi;

// ρc², written c·ρ·c.
double RhoC2(const core::AirConditions& air) {
  return air.SoundSpeed * air.AirDensity * air.SoundSpeed;
}

}  // namespace

void RecomputeElements(SystemSlot& s, const core::AirConditions& air) {
  const double rhoc2 = RhoC2(air);
  const double wS = 2.0 * kPi * s.driver.fS;
  s.CAB = (s.VB / 1000.0) / rhoc2;
  s.GAL = s.QLS < kLossless ? wS * s.CAB / s.QLS : 0.0;
  s.RAB = s.QAS < kLossless ? 1.0 / (wS * s.CAB * s.QAS) : 0.0;
  s.RAP = s.QPS < kLossless ? 1.0 / (wS * s.CAB * s.QPS) : 0.0;
  if (RearOf(s) == RearKind::Vented) {
    const double wB = 2.0 * kPi * s.fB;
    s.MAP = 1.0 / (wB * wB * s.CAB);
    s.CAP = (s.VP / 1000.0) / rhoc2;
  } else {
    s.CAP = (s.VP / 1000.0) / rhoc2;
    const double wP = 2.0 * kPi * s.fP;
    s.MAP = 1.0 / (wP * wP * s.CAP);
  }
  s.CAF = s.VBF / rhoc2;
  s.RAF = s.QAF >= kLossless ? 0.0 : 1.0 / (wS * s.CAF * s.QAF);
}

PreparedSystem PrepareSystem(const SystemSlot& slot, const core::AirConditions& air) {
  PreparedSystem p;
  p.slot = slot;
  const SystemSlot& s = p.slot;
  p.rear = RearOf(s);
  p.front = FrontOf(s);
  p.connection = ConnectionOf(s);
  p.rho = air.AirDensity;
  p.c = air.SoundSpeed;
  const double rhoc2 = RhoC2(air);

  const double RE = s.driver.RE, Bl = s.Bl;
  p.Sd = s.driver.SD / 10000.0;
  p.motor = core::ComputeMotorConstants(RE, Bl, p.Sd, s.MMS);
  p.pressureScale = p.rho / (2.0 * kPi * p.motor.REMMSPerBlSd);

  p.series = core::PrepareSeries(s.passive);

  switch (p.front) {
    case FrontKind::Pr: {
      const double wS = 2.0 * kPi * s.driver.fS;
      p.CAPF = s.VPF / rhoc2;
      const double wPF = 2.0 * kPi * s.fPF;
      p.MAPF = 1.0 / (wPF * wPF * p.CAPF);
      p.RAPF = s.QPF < kLossless ? 1.0 / (wS * p.CAPF * s.QPF) : 0.0;
      break;
    }
    case FrontKind::pVent:
    case FrontKind::Mvent:
      p.SVF = (kPi / 4.0) * (s.VDF * s.VDF);
      p.Z0 = p.rho * p.c / p.SVF;
      p.T = s.VLF / p.c;
      // The mass of the vent with its end corrections 0.7315·VDF, the value
      // 1/(ωH²·CAF) takes at the chamber's Helmholtz resonance ωH, written
      // without ωH so that a front chamber of no volume leaves it defined.
      p.MAF = p.rho * (s.VLF + 0.7315 * s.VDF) / p.SVF;
      break;
    case FrontKind::None:
      break;
  }

  p.eq = core::NormaliseEq(s.eq, s.driver.fS);
  p.eqPoly = core::EqPolynomial(p.eq);
  return p;
}

namespace {

// sin and cos of each lane.
double Sine(double x) {
  return std::sin(x);
}
double Cosine(double x) {
  return std::cos(x);
}
core::Pack Sine(core::Pack x) {
  return core::Pack{std::sin(x[0]), std::sin(x[1])};
}
core::Pack Cosine(core::Pack x) {
  return core::Pack{std::cos(x[0]), std::cos(x[1])};
}

// One source for a point (Real double, Complex ComplexValue) and for two
// points at once (core::Pack, core::ComplexPack): the operations are the
// same overloads with the same real steps.
template <class Real, class Complex>
BasicNetworkResult<Complex> Solve(const PreparedSystem& p, Real w) {
  using core::Broadcast;
  const Complex kComplexOne = Broadcast<Complex>(core::kComplexOne);
  const Complex kComplexZero = Broadcast<Complex>(core::kComplexZero);
  const SystemSlot& s = p.slot;

  // Front chamber: compliance with its lining resistance, then the two-port
  // of its outlet (BF/AF is the impedance the chamber and outlet present).
  const Complex YF =
      s.CAF > 0.0 ? ComplexRecip(MakeComplex(s.RAF, -1.0 / (w * s.CAF))) : kComplexZero;
  Complex AF = kComplexOne;
  Complex BF = kComplexZero;
  switch (p.front) {
    case FrontKind::pVent: {
      const Real theta = w * p.T;
      BF = MakeComplex(0.0, p.Z0 * Sine(theta));
      AF = MakeComplex(Cosine(theta), 0.0) + YF * BF;
      break;
    }
    case FrontKind::Mvent:
      BF = MakeComplex(0.0, w * p.MAF);
      AF = kComplexOne + YF * BF;
      break;
    case FrontKind::Pr:
      BF = MakeComplex(p.RAPF, w * p.MAPF - 1.0 / (w * p.CAPF));
      AF = kComplexOne + YF * BF;
      break;
    case FrontKind::None:
      break;
  }

  // core::SeriesImpedance's steps.
  const Complex ZE = MakeComplex(p.series.Rs, w * p.series.Ls - p.series.Es / w);

  // Rear chamber, its outlet and the leakage.
  const Complex ZB = MakeComplex(s.RAB, -1.0 / (w * s.CAB));
  Complex ZP = kComplexOne;  // stands in for the missing outlet of a closed chamber
  Complex YP = Broadcast<Complex>(MakeComplex(s.GAL, 0.0));
  if (p.rear == RearKind::Vented) {
    ZP = MakeComplex(s.RAP, w * s.MAP);
    YP = YP + ComplexRecip(ZP);
  } else if (p.rear == RearKind::Pr) {
    ZP = MakeComplex(s.RAP, w * s.MAP - 1.0 / (w * s.CAP));
    YP = YP + ComplexRecip(ZP);
  }

  // The acoustic load is Btot/Atot. In Parallel it is the rear chamber
  // ZB/(1 + q) with its outlet and leakage, q = ZB·YP, in series with the
  // front BF/AF; Atot and Btot are that sum multiplied out by AF·(1 + q), so
  // no division is left: the load comes out right for chambers tuned alike
  // (whose outputs cancel) and behind a closed chamber without leakage (YP
  // zero). Only where both chambers are infinite at once, a single exact
  // frequency of a lossless system, is it undefined.
  const bool parallel = p.connection == ConnectionKind::Parallel;
  Complex Atot = kComplexZero, Btot = kComplexZero, q = kComplexZero, onePlusQ = kComplexZero;
  if (!parallel) {
    Atot = AF * (kComplexOne + ZB * YP) + BF * YP;
    Btot = AF * ZB + BF;
  } else {
    q = ZB * YP;
    onePlusQ = kComplexOne + q;
    Atot = AF * onePlusQ;
    Btot = ZB * AF + BF * onePlusQ;
  }

  // Driver.
  const core::MotorConstants& k = p.motor;
  const Complex ZM = MakeComplex(s.RMS, w * s.MMS - 1.0 / (w * s.CMS));
  const Complex N1 = k.RESdPerBl * Btot +
                     (Broadcast<Complex>(MakeComplex(k.BlPerSd, 0.0)) + k.REPerBlSd * ZM) * Atot;
  const Complex N2 = k.SdPerBl * Btot + (k.PerBlSd * ZM) * Atot;

  BasicNetworkResult<Complex> r;
  const Complex X = ComplexRecip(N1 + ZE * N2);
  r.Zin = N1 / N2 + ZE;
  r.Ud = Atot * X;
  if (!parallel) {
    // The whole output leaves through the front outlet.
    r.Uout = X;
    r.Urear = -1.0 * ((Btot * r.Uout) / ZP);
    r.Ufront = r.Uout;
  } else {
    // The front outlet carries Ud/AF = (1 + q)·X; the rear outlet and the
    // leakage carry q·Ud/(1 + q) = q·AF·X in opposite phase; the rear
    // outlet alone the rear chamber's pressure ZB·AF·X over ZP.
    r.Ufront = onePlusQ * X;
    r.Uout = (onePlusQ - q * AF) * X;
    r.Urear = -1.0 * (((ZB * AF) * X) / ZP);
  }
  return r;
}

}  // namespace

NetworkResult SolveNetwork(const PreparedSystem& p, double w) {
  return Solve<double, ComplexValue>(p, w);
}

BasicNetworkResult<core::ComplexPack> SolveNetwork(const PreparedSystem& p, core::Pack w) {
  return Solve<core::Pack, core::ComplexPack>(p, w);
}

}  // namespace selvaran
