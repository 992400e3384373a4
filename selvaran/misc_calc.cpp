/*
 * Turns a slot's stored box data into labelled values ready to draw, choosing the formula by the
 * type of rear or front chamber, and converts between the front vent's length and its tuning.
 */
#include "selvaran/misc_calc.h"

#include <cmath>
#include <numbers>

#include "core/losses.h"
#include "core/vent.h"

namespace selvaran {

double RearQBS(const SystemSlot& s) {
  return core::ComputeQBS(s.QAS, s.QLS, s.QPS, RearOf(s) != RearKind::Closed);
}

MiscLine RearQBSLine(const SystemSlot& s) {
  const double qbs = RearQBS(s);
  return {"QBS = ", qbs, 1, "", core::QBSIsInfinite(qbs)};
}

RearBoxLine RearBoxValue(const SystemSlot& s, const core::AirConditions& air) {
  RearBoxLine r;
  switch (RearOf(s)) {
    case RearKind::Pr:
      // With fP 20 Hz, VP 90 and VB 30 this gives 20·√(1 + 3) = 40 Hz.
      r.line = {"fB  = ", s.fP * std::sqrt(1.0 + s.VP / s.VB), 2, " Hz"};
      break;
    case RearKind::Vented: {
      const double length = core::VentLength(s.fB, s.VD / 2.0, s.VB, air.SoundSpeed);
      r.line = {"VL  = ", length, 2, " cm"};
      r.ventTooShort = core::VentTooShort(length);
      break;
    }
    case RearKind::Closed:
      r.line = {"fC  = ", s.driver.fS * std::sqrt(1.0 + s.driver.VAS / s.VB), 2, " Hz"};
      break;
  }
  return r;
}

FrontBoxLines FrontBoxValues(const SystemSlot& s) {
  FrontBoxLines f;
  switch (FrontOf(s)) {
    case FrontKind::Pr:
      f.shown = true;
      // With QAF 10 and QPF 40 this is 1/(0.1 + 0.025) = 8. One lossless Q still leaves a finite
      // result, hence both are tested.
      f.qbf = {"QBF = ", 1.0 / (1.0 / s.QAF + 1.0 / s.QPF), 1, "",
               core::LossIsInfinite(s.QAF) && core::LossIsInfinite(s.QPF)};
      f.second = {"fB  = ", s.fPF * std::sqrt(1.0 + s.VPF / s.VBF), 2, " Hz"};
      break;
    case FrontKind::pVent:
    case FrontKind::Mvent:
      f.shown = true;
      f.qbf = {"QBF = ", s.QAF, 1, "", core::LossIsInfinite(s.QAF)};
      f.second = {"VL  = ", s.VLF * 100.0, 2, " cm"};
      break;
    case FrontKind::None:
      break;
  }
  return f;
}

double FrontVentTuning(const SystemSlot& s, double soundSpeed) {
  return soundSpeed * s.VDF *
         std::sqrt((1.0 / (16.0 * std::numbers::pi)) / s.VBF / (0.7315 * s.VDF + s.VLF));
}

FrontVentLength FrontVentLengthFor(double fBF, double VBF, double VDF, double soundSpeed) {
  // VentLength takes cm and litres, so VDF 0.1 m goes in as a radius of 5 cm and VBF 0.03 m³ as 30
  // litres. The length comes back in cm and is tested before the conversion to m.
  const double length = core::VentLength(fBF, VDF * 50.0, VBF * 1000.0, soundSpeed);
  return {length / 100.0, core::VentTooShort(length)};
}

}  // namespace selvaran
