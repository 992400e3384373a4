// The miscellaneous-parameter computations: box resonance, vent length and
// its warning, QBS, the losses storage rule, the tuning rule and the −3 dB
// search, the last checked against a bisection on the circuit reference.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/air.h"
#include "tests/vortamen/model_reference.h"
#include "vortamen/misc_calc.h"

namespace vortamen {
namespace {

SystemSlot WithKind(BoxKind kind) {
  SystemSlot s = DefaultSystem();
  s.BoxType = static_cast<uint8_t>(kind);
  return s;
}

TEST(MiscCalc, ClosedBoxResonance) {
  SystemSlot s = WithKind(BoxKind::Closed);
  s.VB = 28.3;  // VAS 28.3, fS 40
  EXPECT_NEAR(ClosedBoxResonance(s), 56.5685, 1e-4);
  s.VB = 9999.99;
  EXPECT_NEAR(ClosedBoxResonance(s), 40.0566, 1e-4);
}

TEST(MiscCalc, VentLengthOfTheWorkedExample) {
  const double c = core::SoundSpeed(21.0);
  const double L = VentLength(40.0, 7.62 / 2, 20.01, c);
  EXPECT_NEAR(L, 37.0999, 1e-4);
  EXPECT_FALSE(VentTooShort(L));
  // A narrow vent needs less length than its end corrections supply.
  EXPECT_TRUE(VentTooShort(VentLength(40.0, 0.25, 20.01, c)));
  // Doubling the box volume halves the length before the end corrections.
  EXPECT_NEAR(VentLength(40.0, 3.81, 40.02, c) + 1.463 * 3.81, (L + 1.463 * 3.81) / 2, 1e-9);
}

TEST(MiscCalc, VentWarningThreshold) {
  struct Case {
    double length;
    bool warn;
  };
  for (const Case& c : {Case{-5.0, true}, Case{0.0, true}, Case{0.01, true}, Case{0.010001, false},
                        Case{37.1, false}}) {
    EXPECT_EQ(VentTooShort(c.length), c.warn) << c.length;
  }
}

TEST(MiscCalc, QBSFromTheStoredLosses) {
  struct Case {
    BoxKind kind;
    double QAS, QLS, QPS;
    double qbs;
    bool infinite;
  };
  const Case cases[] = {
      {BoxKind::PassiveRadiator, 28, 14, 28, 7.0, false},
      {BoxKind::Vented, 28, 14, 28, 7.0, false},
      {BoxKind::Closed, 28, 14, 28, 28.0 / 3.0, false},  // no QPS term
      {BoxKind::Vented, 99999, 99999, 99999, 33333.0, true},
      {BoxKind::Closed, 99999, 99999, 0.1, 49999.5, true},
      {BoxKind::PassiveRadiator, 99999, 99999, 50000, 24999.875, false},
  };
  for (const Case& c : cases) {
    SystemSlot s = WithKind(c.kind);
    s.QAS = c.QAS;
    s.QLS = c.QLS;
    s.QPS = c.QPS;
    const double qbs = ComputeQBS(s);
    EXPECT_NEAR(qbs, c.qbs, 1e-6 * c.qbs) << c.QAS << " " << c.QLS << " " << c.QPS;
    EXPECT_EQ(QBSIsInfinite(qbs), c.infinite) << qbs;
  }
  EXPECT_FALSE(QBSIsInfinite(33332.99));
  EXPECT_TRUE(QBSIsInfinite(33333.0));
}

TEST(MiscCalc, LossStorageRule) {
  struct Case {
    double entered, stored;
    bool shownInfinite;
  };
  for (const Case& c : {Case{0.0, 0.1, false}, Case{-3.0, 0.1, false}, Case{0.05, 0.05, false},
                        Case{14.0, 14.0, false}, Case{99998.9, 99998.9, false},
                        Case{99999.0, 99999.0, true}, Case{1e12, 99999.0, true}}) {
    const double stored = StoreLossQ(c.entered);
    EXPECT_EQ(stored, c.stored) << c.entered;
    EXPECT_EQ(LossIsInfinite(stored), c.shownInfinite) << c.entered;
  }
}

TEST(MiscCalc, TuningRuleKeepsFBAndFPTogether) {
  SystemSlot pr = DefaultSystem();  // fP 25.74, VP 28.3, VB 20.01
  const double k = std::sqrt(1.0 + 28.3 / 20.01);
  ApplyTuningRule(pr);
  EXPECT_NEAR(pr.fB, 25.74 * k, 1e-12);
  EXPECT_NEAR(pr.fB, 39.995, 1e-3);
  EXPECT_EQ(pr.fP, 25.74);

  SystemSlot vented = WithKind(BoxKind::Vented);
  vented.fB = 33.0;
  ApplyTuningRule(vented);
  EXPECT_EQ(vented.fB, 33.0);
  EXPECT_NEAR(vented.fP, 33.0 / k, 1e-12);

  // Switching the kind back and forth leaves a pair the rule agrees with.
  vented.BoxType = static_cast<uint8_t>(BoxKind::PassiveRadiator);
  ApplyTuningRule(vented);
  EXPECT_NEAR(vented.fB, 33.0, 1e-12);
}

// The first x above 0.3 where the power response reaches one half, found on
// the circuit reference by a fine scan and bisection.
double ReferenceF3(const SystemSlot& s, bool withEq) {
  double x = 0.3;
  auto power = [&](double v) {
    const reference::Response r = reference::Evaluate(s, v);
    return std::norm(withEq ? r.G * r.H : r.G);
  };
  while (power(x) < 0.5 && x < 10.0) x += 0.01;
  return reference::HalfPowerByBisection(s, withEq, x - 0.01, x);
}

std::vector<std::pair<std::string, SystemSlot>> F3Cases() {
  std::vector<std::pair<std::string, SystemSlot>> v;
  v.emplace_back("default PR", DefaultSystem());
  SystemSlot vented = WithKind(BoxKind::Vented);
  vented.VB = 45.0;
  vented.fB = 30.0;
  vented.QLS = 7.0;
  v.emplace_back("vented", vented);
  SystemSlot closed = WithKind(BoxKind::Closed);
  closed.VB = 12.0;
  closed.QAS = closed.QLS = 99999.0;
  v.emplace_back("lossless closed", closed);
  SystemSlot eq1 = vented;
  eq1.eq = {1, 20.0, 0.0, 0.0};
  v.emplace_back("vented, order 1", eq1);
  SystemSlot eq2 = closed;
  eq2.eq = {2, 0.0, 45.0, 0.8};
  v.emplace_back("closed, order 2", eq2);
  SystemSlot eq3 = DefaultSystem();
  eq3.eq = {3, 30.0, 35.0, 1.0};
  v.emplace_back("PR, order 3", eq3);
  return v;
}

TEST(FindF3, AgreesWithBisectionOnTheTransferFunction) {
  for (const auto& [name, slot] : F3Cases()) {
    for (bool withEq : {false, true}) {
      if (withEq && slot.eq.EqOrder == 0) continue;
      SCOPED_TRACE(name + (withEq ? " with equalizer" : " box alone"));
      const F3Result r = FindF3(slot, withEq);
      EXPECT_TRUE(r.valid);
      EXPECT_NEAR(r.x, ReferenceF3(slot, withEq), 2e-5);
    }
  }
}

TEST(FindF3, CutOffLinesShareOneValidity) {
  const SystemSlot plain = DefaultSystem();
  const CutOffs a = ComputeCutOffs(plain);
  EXPECT_TRUE(a.valid);
  EXPECT_EQ(a.f3S, a.f3B);
  EXPECT_NEAR(a.f3B, FindF3(plain, false).x * 40.0, 1e-12);

  SystemSlot eq = plain;
  eq.eq = {2, 20.0, 60.0, 1.4142};
  const CutOffs b = ComputeCutOffs(eq);
  EXPECT_TRUE(b.valid);
  EXPECT_EQ(b.f3B, a.f3B);  // the box alone does not see the equalizer
  EXPECT_GT(b.f3S, b.f3B);

  // A stored order above 3 works as order 3.
  SystemSlot over = plain, three = plain;
  over.eq = {9, 30.0, 35.0, 1.0};
  three.eq = {3, 30.0, 35.0, 1.0};
  EXPECT_EQ(ComputeCutOffs(over).f3S, ComputeCutOffs(three).f3S);

  // A box that cannot be computed makes both lines invalid even when the
  // search with the equalizer alone would pass.
  SystemSlot bad = eq;
  bad.driver.QES = 0.0;
  EXPECT_FALSE(ComputeCutOffs(bad).valid);
}

TEST(SquaredMagnitude, MatchesTheComplexValue) {
  const std::array<double, 4> p{2.0, -1.5, 0.25, 3.0};
  const std::array<double, 4> q = SquaredMagnitudeInX2(p);
  for (double x : {0.0, 0.4, 1.0, 2.7}) {
    const std::complex<double> s(0.0, x);
    const double direct = std::norm(((p[0] * s + p[1]) * s + p[2]) * s + p[3]);
    const double u = x * x;
    EXPECT_NEAR(((q[0] * u + q[1]) * u + q[2]) * u + q[3], direct, 1e-12 * (1 + direct)) << x;
  }
}

}  // namespace
}  // namespace vortamen

namespace vortamen {
namespace {

// Cut-offs far above the bracketing range: the search then starts from its
// end; whatever it reports as valid must be a true half-power point.
TEST(FindF3, ResultsOutsideTheBracketAreRealOrInvalid) {
  std::vector<std::pair<std::string, SystemSlot>> cases;
  for (double corner : {300.0, 400.0, 1000.0, 5000.0}) {
    SystemSlot s = DefaultSystem();
    s.eq = {3, corner, corner, 1.0};
    cases.emplace_back("equalizer at " + std::to_string(corner), s);
  }
  for (double VB : {0.5, 0.05, 0.001}) {
    SystemSlot s = WithKind(BoxKind::Closed);
    s.VB = VB;
    cases.emplace_back("closed box of " + std::to_string(VB), s);
  }
  int validCount = 0;
  for (const auto& [name, slot] : cases) {
    for (bool withEq : {false, true}) {
      SCOPED_TRACE(name + (withEq ? " with equalizer" : " box alone"));
      const F3Result r = FindF3(slot, withEq);
      if (!r.valid) continue;
      ++validCount;
      const reference::Response ref = reference::Evaluate(slot, r.x);
      EXPECT_NEAR(std::norm(withEq ? ref.G * ref.H : ref.G), 0.5, 1e-4) << r.x;
    }
  }
  EXPECT_GT(validCount, 0);
}

}  // namespace
}  // namespace vortamen
