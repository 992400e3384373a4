// The curves against a plain evaluation one frequency at a time, SolveNetwork
// and the formulas of each curve as they are written, compared bit for bit
// over random systems of every rear, front and connection kind: the curves
// work two frequencies at a time, and any lane that took other operations
// than its point shows as a changed last bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>

#include "box/derived.h"
#include "core/complex.h"
#include "core/driver.h"
#include "core/equalizer.h"
#include "core/grid.h"
#include "selvaran/curves.h"
#include "selvaran/model.h"
#include "tests/models/random_values.h"
#include "tests/support/ieee.h"

namespace selvaran {
namespace {

using core::ComplexValue;
using testing_support::kNaN;

// A zero magnitude gives minus infinity, which the bit comparison below treats as a value like
// others.
double Decibels(ComplexValue z) {
  return 20.0 * std::log10(core::ComplexAbs(z));
}
// The product is formed before the division; scaling by a ready-made 180/π could round differently
// in the last bit.
double Degrees(ComplexValue z) {
  return core::ComplexArg(z) * 180.0 / std::numbers::pi;
}
// Volume velocity over jω·area is displacement in metres, returned in mm: |u| = 0.01 m³/s at w =
// 100 through 0.05 m² gives 2 mm. Without area the result is NaN, a blank point.
double Piston(ComplexValue u, double w, double area) {
  if (area == 0.0) return kNaN;
  return 1000.0 * core::ComplexAbs(u / core::MakeComplex(0.0, w * area));
}
// Volume velocity over area is air speed, returned in percent of c: 0.0343 m³/s through 0.01 m² is
// 3.43 m/s, or 1 % at c = 343 m/s.
double AirSpeed(ComplexValue u, double area, double c) {
  if (area == 0.0) return kNaN;
  return 100.0 * core::ComplexAbs(u / core::MakeComplex(area, 0.0)) / c;
}

// The reference for ComputeSystemCurves. An outlet curve is written only when the rear or front
// kind has that outlet; otherwise it keeps the value SystemCurves starts with.
SystemCurves Literal(const SystemSlot& slot, const core::AirConditions& air) {
  const PreparedSystem p = PrepareSystem(slot, air);
  const SystemSlot& s = p.slot;
  SystemCurves c;
  for (size_t i = 0; i < core::kGridPoints; ++i) {
    const double f = core::FrequencyGrid()[i];
    const double w = 2.0 * std::numbers::pi * f;
    const NetworkResult r = SolveNetwork(p, w);
    // The equalizer takes frequency relative to the driver's resonance: 40 Hz with fS = 20 is 2.
    const ComplexValue E = core::EqResponse(p.eqPoly, f / s.driver.fS);
    const ComplexValue P = core::MakeComplex(0.0, p.motor.REMMSPerBlSd * w) * r.Uout;
    const ComplexValue PE = P * E;
    c.boxMag[i] = Decibels(P);
    c.boxPhase[i] = Degrees(P);
    c.eqMag[i] = Decibels(E);
    c.eqPhase[i] = Degrees(E);
    c.systemMag[i] = Decibels(PE);
    c.systemPhase[i] = Degrees(PE);
    c.impedanceMag[i] = core::ComplexAbs(r.Zin);
    c.impedancePhase[i] = Degrees(r.Zin);
    // The pressure is referred to 20 µPa. The real factor scales P before E is applied, and
    // regrouping the product could change the last bit.
    c.splPerVolt[i] = Decibels((p.pressureScale / 0.00002 * P) * E);
    c.excursionPerVolt[i] = Piston(E * r.Ud, w, p.Sd);
    const ComplexValue rear = E * r.Urear;
    // The rear piston area is in cm² and is converted to m² here, while SPF below is in m²
    // already.
    if (p.rear == RearKind::Pr) c.rearPerVolt[i] = Piston(rear, w, s.SP / 10000.0);
    // π·d²/4 with VD in cm: the 40000 is 4 times the 10000 cm² in a m², so VD = 10 gives about
    // 0.00785 m².
    if (p.rear == RearKind::Vented)
      c.rearPerVolt[i] = AirSpeed(rear, std::numbers::pi * (s.VD * s.VD) / 40000.0, p.c);
    const ComplexValue front = E * r.Ufront;
    if (p.front == FrontKind::Pr) c.frontPerVolt[i] = Piston(front, w, s.SPF);
    if (p.front == FrontKind::pVent || p.front == FrontKind::Mvent)
      c.frontPerVolt[i] = AirSpeed(front, p.SVF, p.c);
  }
  return c;
}

// Each draw advances the one random sequence, and a zero outcome below skips the draw of its real
// value. Adding, removing or reordering draws therefore changes the systems that follow.
SystemSlot RandomSystem(models_test::RandomValues& random, const core::AirConditions& air) {
  SystemSlot s = DefaultSystem();
  s.driver.RE = random.Real(3.0, 8.0);
  s.driver.fS = random.Real(18.0, 60.0);
  s.driver.VAS = random.Real(20.0, 150.0);
  s.driver.QES = random.Real(0.25, 0.9);
  s.driver.QMS = random.Real(1.5, 10.0);
  s.driver.SD = random.Real(120.0, 600.0);
  s.RearType = static_cast<uint8_t>(random.Below(3));
  // The stored values skip 3, so the draw is an index into this table: a draw of 3 selects 4.
  const uint8_t fronts[] = {0, 1, 2, 4};
  s.FrontType = fronts[random.Below(4)];
  s.Connection = static_cast<uint8_t>(random.Below(2));
  s.QAS = random.Q(2.0, 50.0);
  s.QLS = random.Q(2.0, 50.0);
  s.QPS = random.Q(2.0, 50.0);
  s.VB = random.Real(5.0, 150.0);
  s.fB = random.Real(15.0, 80.0);
  s.fP = random.Real(15.0, 80.0);
  s.VP = random.Real(5.0, 100.0);
  // Now and then an outlet or piston without area, whose curve is blank.
  s.SP = random.Below(8) == 0 ? 0.0 : random.Real(50.0, 800.0);
  s.VD = random.Below(8) == 0 ? 0.0 : random.Real(2.0, 15.0);
  s.VLF = random.Real(0.02, 0.5);
  s.VDF = random.Below(8) == 0 ? 0.0 : random.Real(0.02, 0.15);
  // VB above is in litres but VBF is in m³, so this range is 5 to 80 litres.
  s.VBF = random.Below(8) == 0 ? 0.0 : random.Real(0.005, 0.08);
  s.QAF = random.Q(2.0, 50.0);
  s.SPF = random.Below(8) == 0 ? 0.0 : random.Real(0.005, 0.08);
  s.VPF = random.Real(0.005, 0.08);
  s.fPF = random.Real(15.0, 80.0);
  s.QPF = random.Q(2.0, 50.0);
  s.eq.EqOrder = static_cast<uint16_t>(random.Below(4));
  s.eq.Cr1 = random.Real(10.0, 60.0);
  s.eq.Cr2 = random.Real(10.0, 60.0);
  s.eq.Dmp = random.Real(0.5, 2.0);
  s.passive.PassiveType = static_cast<uint8_t>(random.Below(4));
  s.passive.L = random.Real(0.0005, 0.01);
  s.passive.C = random.Real(0.00005, 0.002);
  s.passive.Rs = random.Real(0.0, 1.0);
  // Both steps come last because they work from the driver and box values drawn above.
  box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
  RecomputeElements(s, air);
  return s;
}

TEST(SelvaranCurvesLiteral, EveryCurveHasTheBitsOfThePlainEvaluation) {
  // The fixed seed repeats the same systems on each run, so the system number in a failure message
  // identifies the case.
  models_test::RandomValues random(20261223);
  const core::AirConditions air = core::DefaultAir();
  for (int n = 0; n < 3000; ++n) {
    const SystemSlot s = RandomSystem(random, air);
    const SystemCurves got = ComputeSystemCurves(s, air), want = Literal(s, air);
    // The curve number in a failure message is the position in this list, counted from 0: 8 is
    // splPerVolt. A curve left out of the list is not compared.
    const core::GridArray SystemCurves::*curves[] = {
        &SystemCurves::boxMag,       &SystemCurves::boxPhase,
        &SystemCurves::eqMag,        &SystemCurves::eqPhase,
        &SystemCurves::systemMag,    &SystemCurves::systemPhase,
        &SystemCurves::impedanceMag, &SystemCurves::impedancePhase,
        &SystemCurves::splPerVolt,   &SystemCurves::excursionPerVolt,
        &SystemCurves::rearPerVolt,  &SystemCurves::frontPerVolt};
    for (size_t k = 0; k < std::size(curves); ++k) {
      for (size_t i = 0; i < core::kGridPoints; ++i) {
        const double g = (got.*curves[k])[i], w = (want.*curves[k])[i];
        // Any NaN equals any other: which NaN an operation on NaNs gives
        // depends on the order of its operands, left to the compiler.
        if (std::isnan(g) && std::isnan(w)) continue;
        // Comparing bits also tells 0.0 from -0.0, which == would accept as equal.
        if (std::bit_cast<uint64_t>(g) != std::bit_cast<uint64_t>(w)) {
          std::ostringstream text;
          // The int{} conversions print the byte fields as numbers instead of characters, and
          // hexfloat shows the exact values, so a last-bit difference is visible.
          text << "system " << n << " (rear " << int{s.RearType} << ", front " << int{s.FrontType}
               << ", connection " << int{s.Connection} << ") curve " << k << " point " << i << ": "
               << std::hexfloat << g << " instead of " << w;
          // FAIL returns from the test, so only the first difference is reported.
          FAIL() << text.str();
        }
      }
    }
  }
}

}  // namespace
}  // namespace selvaran
