// An analogous acoustic circuit of the box, written independently of the
// response polynomials, used as the reference the model is checked against.
//
// Everything is normalised to the driver: ωS = 1, driver mass and
// compliance 1, so the driver branch is s + r + 1/s with r its damping
// (1/QTS for the pressure response, 1/QMS for the impedance denominator).
// The box compliance is 1/α. Losses are defined at fS against the box
// compliance: absorption RAB = α/QAS in series with the box compliance,
// leakage RAL = α·QLS in parallel with the box, vent/PR loss RAP = α/QPS in
// series with the vent or PR mass MAP = α(δ+1)/h², a PR also with its
// suspension compliance 1/(αδ). A Q of 99999 or more leaves its element out.
#pragma once
#include <complex>
#include <numbers>

#include "vortamen/system.h"

namespace vortamen::reference {

using C = std::complex<double>;

struct Response {
  C G;       // box pressure response (radiated volume velocity times s)
  C X;       // cone displacement, normalised to the static excursion per volt
  C U;       // vent or PR volume velocity, normalised
  C Zratio;  // voice-coil impedance divided by RE
  C H;       // equalizer
};

inline Response Evaluate(const SystemSlot& slot, double x) {
  const core::DriverData& d = slot.driver;
  const int type = slot.BoxType > 2 ? 2 : slot.BoxType;
  const bool closed = type == 2, pr = type == 0;
  const C s(0.0, x);
  const double alpha = d.VAS / slot.VB;
  auto lossless = [](double q) { return q >= 99999.0; };

  const C ZC = (lossless(slot.QAS) ? 0.0 : alpha / slot.QAS) + alpha / s;
  C YB = 1.0 / ZC;
  if (!lossless(slot.QLS)) YB += 1.0 / (alpha * slot.QLS);
  C ZP = 0.0;
  if (!closed) {
    const double h = slot.fB / d.fS;
    const double delta = pr ? slot.VB / slot.VP : 0.0;
    ZP = alpha * (delta + 1.0) / (h * h) * s + (lossless(slot.QPS) ? 0.0 : alpha / slot.QPS);
    if (pr) ZP += alpha * delta / s;
    YB += 1.0 / ZP;
  }
  const C ZB = 1.0 / YB;
  const C ZDT = s + (1.0 / d.QES + 1.0 / d.QMS) + 1.0 / s;
  const C ZDM = s + 1.0 / d.QMS + 1.0 / s;

  Response r;
  const C UD = 1.0 / (ZDT + ZB);
  const C pB = UD * ZB;
  r.G = s * pB / ZC;
  r.X = UD / s;
  r.U = closed ? C(0.0) : pB / ZP;
  r.Zratio = (ZDT + ZB) / (ZDM + ZB);

  const unsigned order = slot.eq.EqOrder > 3 ? 3 : slot.eq.EqOrder;
  r.H = 1.0;
  if (order == 1 || order == 3) r.H *= s / (s + slot.eq.Cr1 / d.fS);
  if (order == 2 || order == 3) {
    const double b = slot.eq.Cr2 / d.fS;
    r.H *= s * s / (s * s + slot.eq.Dmp * b * s + b * b);
  }
  return r;
}

// The normalised −3 dB point of |G·H|² found by bisection between lo and hi,
// where the power response is below one half at lo and above it at hi.
inline double HalfPowerByBisection(const SystemSlot& slot, bool withEq, double lo, double hi) {
  auto below = [&](double x) {
    const Response r = Evaluate(slot, x);
    const C v = withEq ? r.G * r.H : r.G;
    return std::norm(v) < 0.5;
  };
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (below(mid) ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

}  // namespace vortamen::reference
