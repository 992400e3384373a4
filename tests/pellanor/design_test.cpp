// Component values of every type and order, checked at the precision the
// program displays them.
#include "pellanor/design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "pellanor/response.h"

namespace pellanor {
namespace {

using CV = ComponentValues;

// What a check reads: a component value (index into ComponentValues) or one
// of the coefficients.
enum Quantity { kA1 = 100, kA2, kA3, kG };

// One number selects the source: values from 100 up are the Quantity codes for coefficients,
// anything lower is an index into ComponentValues. A text of "-" makes the test skip the entry.
struct Check {
  int what;
  const char* text;  // as displayed; its decimals set the precision
};

// The checks need not cover the whole network; quantities that are not listed are simply not
// compared.
struct Case {
  const char* name;
  CrossoverSetup setup;
  std::vector<Check> checks;
};

// Order is stored counting from zero, so n = 3 is written as 2. Second order gets Reverse polarity
// and the other orders Observe. The peak is set for every type, though the table gives the same
// default to them all.
CrossoverSetup TwoWay(uint8_t type, int n, double peak = 1.50515) {
  CrossoverSetup s = kTwoWayDefaults;
  s.FilterType = type;
  s.Order = static_cast<uint8_t>(n - 1);
  s.Peak = peak;
  s.Polarity = n == 2 ? kReverse : kObserve;
  return s;
}

// The polarity argument counts only for first and third order: second order is forced to Reverse
// and fourth to Observe, whatever the caller passes.
CrossoverSetup ThreeWay(uint8_t type, int n, uint8_t bp, double fL = 200, double fH = 2000,
                        uint8_t polarity = kObserve) {
  CrossoverSetup s = kThreeWayDefaults;
  s.FilterType = type;
  s.Order = static_cast<uint8_t>(n - 1);
  s.BpType = bp;
  s.fL = fL;
  s.fH = fH;
  s.Polarity = n == 2 ? uint8_t{kReverse} : n == 4 ? uint8_t{kObserve} : polarity;
  return s;
}

// Band-pass checks from "L/C" pairs, then Ra and the gain figure.
std::vector<Check> Bp(std::vector<std::pair<const char*, const char*>> pairs, const char* ra,
                      const char* gain) {
  // Inductors and capacitors alternate in the band-pass part of ComponentValues, so pair i lands 2
  // * i places after the first pair. The third pair, i = 2, goes to kBpL1 + 4 and kBpC1 + 4.
  std::vector<Check> c;
  for (size_t i = 0; i < pairs.size(); ++i) {
    c.push_back({CV::kBpL1 + 2 * static_cast<int>(i), pairs[i].first});
    c.push_back({CV::kBpC1 + 2 * static_cast<int>(i), pairs[i].second});
  }
  c.push_back({CV::kBpRa, ra});
  c.push_back({CV::kBpGainDb, gain});
  return c;
}

// The strings follow the index order from kLpL1 on, inductor first and then alternating. A
// third-order list such as 0.9549, 13.2629, 0.3183 is therefore mH, µF, mH.
std::vector<Check> Lp(std::vector<const char*> v) {
  std::vector<Check> c;
  for (size_t i = 0; i < v.size(); ++i) c.push_back({CV::kLpL1 + static_cast<int>(i), v[i]});
  return c;
}
// The high-pass list starts with a capacitor, so its units alternate the other way round: 6.6315,
// 0.4775, 19.8944 is µF, mH, µF.
std::vector<Check> Hp(std::vector<const char*> v) {
  std::vector<Check> c;
  for (size_t i = 0; i < v.size(); ++i) c.push_back({CV::kHpC1 + static_cast<int>(i), v[i]});
  return c;
}
// The first list is taken by value, so appending to it leaves the caller's list alone and calls
// can be nested.
std::vector<Check> Join(std::vector<Check> a, const std::vector<Check>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new row needs texts with exactly the decimals to be compared, because Fixed takes
// the precision from them.
const std::vector<Case>& Cases() {
  static const std::vector<Case> kCases = {
      // Two-way at 2000 Hz.
      {"AP1", TwoWay(kAllPass, 1), Join(Lp({"0.6366"}), Hp({"9.9472"}))},
      {"AP2", TwoWay(kAllPass, 2), Join(Lp({"1.2732", "4.9736"}), Hp({"4.9736", "1.2732"}))},
      {"AP3", TwoWay(kAllPass, 3),
       Join(Lp({"0.9549", "13.2629", "0.3183"}), Hp({"6.6315", "0.4775", "19.8944"}))},
      {"AP4", TwoWay(kAllPass, 4),
       Join(Lp({"1.2004", "15.8259", "0.6002", "3.5169"}),
            Hp({"5.2753", "0.4001", "10.5506", "1.8006"}))},
      {"BW2", TwoWay(kButterworth, 2), Lp({"0.9003", "7.0337"})},
      {"BW4", TwoWay(kButterworth, 4), Lp({"0.9745", "15.6883", "0.6891", "3.8066"})},
      {"CP2", TwoWay(kCompromise, 2), Lp({"1.0707", "5.9146"})},
      {"CP4", TwoWay(kCompromise, 4), Lp({"1.0834", "15.6759", "0.6442", "3.6657"})},
      // Three-way All-pass, 200 Hz and 2000 Hz.
      {"AP1trnsR", ThreeWay(kAllPass, 1, kTrnsR),
       Join(Join(Bp({{"0.7074", "89.5247"}}, "1.78", "1.74"), Lp({"6.3662"})), Hp({"9.9472"}))},
      {"AP1Trns", ThreeWay(kAllPass, 1, kTrns), Bp({{"0.5787", "109.4190"}}, "1.78", "1.74")},
      {"AP1cscDR", ThreeWay(kAllPass, 1, kCscDR), Bp({{"0.7074", "89.5247"}}, "1.78", "1.74")},
      {"AP1Cscd", ThreeWay(kAllPass, 1, kCscd), Bp({{"0.5787", "109.4190"}}, "1.78", "1.74")},
      {"AP2trnsR", ThreeWay(kAllPass, 2, kTrnsR),
       Join(Bp({{"1.3616", "46.5072"}, {"16.5438", "3.8278"}}, "1.39", "1.39"),
            Lp({"12.8117", "49.4280"}))},
      {"AP2Trns", ThreeWay(kAllPass, 2, kTrns),
       Bp({{"1.1599", "54.5954"}, {"14.0929", "4.4935"}}, "1.39", "1.39")},
      {"AP2cscDR", ThreeWay(kAllPass, 2, kCscDR),
       Bp({{"16.5438", "50.3350"}, {"1.3616", "3.5367"}}, "2.16", "2.08")},
      {"AP2Cscd", ThreeWay(kAllPass, 2, kCscd),
       Bp({{"13.0212", "63.9522"}, {"1.0717", "4.4935"}}, "2.16", "2.08")},
      {"AP3trnsR", ThreeWay(kAllPass, 3, kTrnsR),
       Join(Join(Bp({{"0.9885", "64.0623"}, {"4.4925", "14.0958"}, {"0.3001", "210.9842"}}, "0.00",
                    "-0.31"),
                 Lp({"8.9084", "132.9457", "3.4040"})),
            Hp({"7.1086", "0.4763", "18.6034"}))},
      {"AP3Trns", ThreeWay(kAllPass, 3, kTrns),
       Bp({{"0.9885", "64.0623"}, {"4.4925", "14.0958"}, {"0.3001", "210.9842"}}, "0.00", "-0.31")},
      {"AP3cscDR", ThreeWay(kAllPass, 3, kCscDR),
       Bp({{"0.8337", "13.6983"}, {"0.3532", "62.2558"}, {"5.2869", "191.2627"}}, "0.82", "0.85")},
      {"AP3Cscd", ThreeWay(kAllPass, 3, kCscd),
       Bp({{"0.7558", "15.1108"}, {"0.3202", "68.6752"}, {"4.7927", "210.9842"}}, "0.82", "0.85")},
      {"AP4trnsR", ThreeWay(kAllPass, 4, kTrnsR),
       Join(Join(Bp({{"1.3932", "45.4530"},
                     {"4.1359", "15.3113"},
                     {"0.5863", "108.0146"},
                     {"19.9908", "3.1677"}},
                    "0.10", "0.11"),
                 Lp({"11.9546", "157.6044", "6.0072", "35.4314"})),
            Hp({"5.2972", "0.4018", "10.5417", "1.7873"}))},
      {"AP4Trns", ThreeWay(kAllPass, 4, kTrns),
       Bp({{"1.3764", "46.0093"},
           {"4.0859", "15.4987"},
           {"0.5792", "109.3367"},
           {"19.7491", "3.2065"}},
          "0.10", "0.11")},
      {"AP4cscDR", ThreeWay(kAllPass, 4, kCscDR),
       Bp({{"4.3035", "58.3978"},
           {"23.4069", "88.6576"},
           {"1.5454", "11.0589"},
           {"0.7318", "2.4656"}},
          "2.40", "2.28")},
      {"AP4Cscd", ThreeWay(kAllPass, 4, kCscd),
       Bp({{"3.3090", "75.9475"},
           {"17.9981", "115.3011"},
           {"1.1883", "14.3824"},
           {"0.5627", "3.2065"}},
          "2.40", "2.28")},
      // Three-way Butterworth.
      {"BW1trnsR", ThreeWay(kButterworth, 1, kTrnsR),
       Join(Bp({{"0.6398", "98.9732"}}, "0.84", "0.87"), {{kG, "0.994987"}})},
      {"BW4Cscd", ThreeWay(kButterworth, 4, kCscd),
       Bp({{"3.4469", "84.4687"},
           {"16.6472", "99.4300"},
           {"1.0166", "14.9270"},
           {"0.6354", "3.4606"}},
          "-", "1.60")},
      // Three-way All-pass coefficients at k = 10.
      {"k10n1", ThreeWay(kAllPass, 1, kTrnsR, 200, 2000), {{kG, "0.9"}}},
      {"k10n2", ThreeWay(kAllPass, 2, kTrnsR, 200, 2000), {{kA1, "2.012461"}, {kG, "-1.035"}}},
      {"k10n3",
       ThreeWay(kAllPass, 3, kTrnsR, 200, 2000),
       {{kA1, "1.870222"}, {kA2, "1.934023"}, {kG, "0.999373"}}},
      {"k10n4",
       ThreeWay(kAllPass, 4, kTrnsR, 200, 2000),
       {{kA1, "2.807452"}, {kA2, "3.980232"}, {kA3, "2.821429"}, {kG, "0.999995"}}},
  };
  return kCases;
}

// The value in the unit it is displayed in.
double Displayed(int what, const CV& v, const AllPoleCoefficients& c) {
  // The coefficient codes must be handled before the array is read, since they are not indexes
  // into it. Ra and the gain figure return unscaled because they are already in displayed units.
  switch (what) {
    case kA1:
      return c.a1;
    case kA2:
      return c.a2;
    case kA3:
      return c.a3;
    case kG:
      return c.g;
    case CV::kBpRa:
    case CV::kBpGainDb:
      return v.v[what];
    default:
      break;
  }
  // Inductances are stored in henries and shown in mH, capacitances in farads and shown in µF:
  // 0.0006366 H becomes 0.6366. In the band-pass range the inductors have the odd indexes up to 11
  // and the capacitors the even ones between, so parity tells them apart.
  const bool inductor = what == CV::kLpL1 || what == CV::kLpL2 || what == CV::kHpL1 ||
                        what == CV::kHpL2 || (what >= CV::kBpL1 && what <= 11 && what % 2 == 1);
  return v.v[what] * (inductor ? 1e3 : 1e6);
}

// Decimals are counted from the expected text: "109.4190" has 8 characters with the point at
// position 3, which gives 4, and a text without a point gives 0. The comparison is between
// strings, so a tiny negative result prints as "-0.00" and does not match "0.00".
std::string Fixed(double value, const std::string& like) {
  const auto point = like.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(like.size() - point - 1);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// Coefficients and part values come from separate calls on the same setup, so a failing kA or kG
// check points at ComputeCoefficients and a failing part value at DesignNetwork or what it builds
// on.
TEST(ComponentValues, EveryListedValueAtDisplayedPrecision) {
  for (const Case& c : Cases()) {
    const AllPoleCoefficients coeff = ComputeCoefficients(c.setup);
    const CV values = DesignNetwork(c.setup);
    EXPECT_TRUE(Buildable(c.setup)) << c.name;
    for (const Check& check : c.checks) {
      if (std::string(check.text) == "-") continue;  // not listed
      EXPECT_EQ(Fixed(Displayed(check.what, values, coeff), check.text), check.text)
          << c.name << " quantity " << check.what;
    }
  }
}

// The band-pass closed forms for n = 2 agree with the general synthesis.
TEST(ComponentValues, SecondOrderClosedForms) {
  // The formulas cover only these two topologies; the other band-pass types are checked through
  // the table alone.
  for (uint8_t bp : {kTrns, kCscd}) {
    const CrossoverSetup s = ThreeWay(kAllPass, 2, bp, 300, 3600);
    const AllPoleCoefficients a = ComputeCoefficients(s);
    const double k = 12, q = std::sqrt(k);
    // k is fH / fL, here 3600 / 300 = 12, and must be changed together with the frequencies above.
    // The parts are first worked out for unit resistance and unit frequency, then scaled by R and
    // by w0, the geometric mean of the two crossover points.
    const double c3 = a.a1 * (q + 1 / q), c2 = a.a1 * a.a1 + k + 1 / k;
    const double R = s.Rm, w0 = kTwoPi * std::sqrt(300.0 * 3600.0);
    const CV v = DesignNetwork(s);
    double L1, C1, L2, C2, E;
    if (bp == kTrns) {
      L1 = c3 / (c2 - 2), C1 = (c2 - 2) / c3, L2 = c3, C2 = 1 / c3;
      E = (c2 - 2) / (std::fabs(a.g) * k);
    } else {
      // The order of these assignments matters, because C1 is computed from the L1 set just before
      // it.
      C2 = 1 / c3, L2 = c3 / (c2 - 1), L1 = c3 * (1 - 1 / (c2 - 1)), C1 = (c2 - 1) / L1;
      // The gain coefficient is negative for second order (-1.035 at k = 10 in the table), so its
      // magnitude is taken before the logarithm.
      E = (c2 - 1) / (std::fabs(a.g) * k);
    }
    EXPECT_NEAR(v.BpL(1), L1 * R / w0, 1e-12) << int(bp);
    EXPECT_NEAR(v.BpC(1), C1 / (R * w0), 1e-15) << int(bp);
    EXPECT_NEAR(v.BpL(2), L2 * R / w0, 1e-12) << int(bp);
    EXPECT_NEAR(v.BpC(2), C2 / (R * w0), 1e-15) << int(bp);
    EXPECT_NEAR(v.v[CV::kBpGainDb], 20 * std::log10(E), 1e-9) << int(bp);
  }
}

// A third-order branch has three parts, so the fourth place of each, kLpC2 and kHpL2, must stay
// zero along with the band-pass range. The loads are copied from Rw for the low-pass and Rt for
// the high-pass.
TEST(ComponentValues, TwoWayLeavesBandpassEmptyAndStoresLoads) {
  CrossoverSetup s = TwoWay(kButterworth, 3);
  s.Rw = 6, s.Rt = 4;
  const CV v = DesignNetwork(s);
  for (int i = CV::kBpL1; i <= CV::kBpLoad; ++i) EXPECT_EQ(v.v[i], 0.0) << i;
  EXPECT_EQ(v.v[CV::kLpC2], 0.0);
  EXPECT_EQ(v.v[CV::kHpL2], 0.0);
  EXPECT_EQ(v.v[CV::kLpLoad], 6.0);
  EXPECT_EQ(v.v[CV::kHpLoad], 4.0);
}

TEST(ComponentValues, PowerAgreesWithLibrary) {
  for (double base : {0.1, 2.5, -3.0}) {
    for (double e : {-10.0, -3.0, 0.0, 1.0, 5.0, 10.0, 11.0, 0.5}) {
      // A negative base with a fractional exponent has no real result; std::pow returns NaN, which
      // would fail any EXPECT_NEAR.
      if (base < 0 && e == 0.5) continue;
      // The tolerance is relative, so 0.1 to the power -10, which is 1e10, may be off by 0.01.
      EXPECT_NEAR(Power(base, e), std::pow(base, e), 1e-12 * std::fabs(std::pow(base, e)));
    }
  }
}

// Narrow spacings that the All-pass alignments cannot serve are reported,
// never answered with a hang or NaN values; wide ones are fine.
TEST(ComponentValues, UnbuildableAllPassSpacings) {
  struct Row {
    int n;
    uint8_t polarity;
    double fL, fH;
    bool buildable;
  };
  // The limit depends on the ratio fH / fL and on the order. Second order fails at 2 and passes at
  // 2.1, third order Reverse fails at 2 and passes at 3, while first order still passes at 1.001.
  const Row rows[] = {
      {2, kReverse, 1000, 2000, false}, {2, kReverse, 1000, 1900, false},
      {2, kReverse, 1000, 2100, true},  {1, kObserve, 1000, 1001, true},
      {3, kObserve, 200, 2000, true},   {3, kReverse, 1000, 2000, false},  // negative parts
      {3, kReverse, 1000, 3000, true},  {4, kObserve, 200, 2000, true},
      {4, kObserve, 1000, 1010, false},
  };
  for (const Row& r : rows) {
    const CrossoverSetup s = ThreeWay(kAllPass, r.n, kTrnsR, r.fL, r.fH, r.polarity);
    EXPECT_EQ(Buildable(s), r.buildable) << r.n << " " << r.fL << "-" << r.fH;
  }
  // Butterworth and two-way designs are buildable wherever the windows allow.
  EXPECT_TRUE(Buildable(ThreeWay(kButterworth, 2, kCscd, 1000, 1001)));
  EXPECT_TRUE(Buildable(TwoWay(kCompromise, 4, 3.0103)));
  // Across every spacing the searches end, and whatever is called buildable
  // has finite responses everywhere.
  for (int n : {3, 4}) {
    // ThreeWay overrides the polarity for fourth order, so the second pass repeats the same
    // designs there; only third order really differs.
    for (uint8_t polarity : {kObserve, kReverse}) {
      // Multiplying by 1.37 spreads the spacings evenly by ratio, from about 1.02 times fL to
      // several hundred times, in 22 steps.
      for (double fH = 20.5; fH < 20000; fH *= 1.37) {
        const CrossoverSetup s = ThreeWay(kAllPass, n, kCscDR, 20.1, fH, polarity);
        // Buildable has to return for every spacing, but the network is designed and its responses
        // checked only where it says yes.
        if (!Buildable(s)) continue;
        const ResponseSet r = ComputeResponses(s, DesignNetwork(s), 10);
        for (const auto& q : r.value)
          for (double x : q) ASSERT_TRUE(std::isfinite(x)) << n << " " << fH;
      }
    }
  }
}

}  // namespace
}  // namespace pellanor
