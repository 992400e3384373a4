// The sweep's vectorised evaluation against the exact curves over random
// systems of every box type and equalizer order, four systems at a time in
// every mix: the highest system level on the grid and the levels at 40 Hz
// agree to 1e-9 dB, the largest vent or PR output to a relative 1e-11.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/driver.h"
#include "core/grid.h"
#include "core/usable_cutoff.h"
#include "tests/models/vortamen_systems.h"
#include "vortamen/fast_peaks.h"
#include "vortamen/misc_calc.h"
#include "vortamen/model.h"

namespace vortamen_test {
namespace {

using vortamen::BoxKind;

TEST(SweepFast, PeaksAgreeWithTheExactCurves) {
  models_test::RandomValues random(20261223);
  const core::AirConditions air = core::DefaultAir();
  const double f40 = 40.0;
  int checked = 0, kinds[3] = {0, 0, 0};
  for (int batch = 0; batch < 500; ++batch) {
    // 1 to 4 systems, so partly filled batches are checked too.
    const size_t n = 1 + random.Below(4);
    std::vector<vortamen::SystemSlot> slots;
    std::vector<vortamen::FastSystem> systems;
    for (size_t i = 0; i < n; ++i) {
      slots.push_back(models_test::RandomBoxSystem(random));
      const vortamen::SystemSlot& s = slots.back();
      systems.push_back({vortamen::BuildPolynomials(s), s.driver.fS, vortamen::EqOrderOf(s) != 0,
                         vortamen::KindOf(s) == BoxKind::PassiveRadiator});
    }
    std::array<vortamen::FastPeaks, vortamen::kFastLanes> peaks{};
    vortamen::EvaluateFastPeaks(systems, f40, peaks);  // the band: the whole grid
    for (size_t i = 0; i < n; ++i) {
      const vortamen::SystemSlot& s = slots[i];
      SCOPED_TRACE("batch " + std::to_string(batch) + " system " + std::to_string(i) + " type " +
                   std::to_string(s.BoxType) + " order " + std::to_string(s.eq.EqOrder));
      const vortamen::SystemCurves c = vortamen::EvaluateSystem(s, air);
      const vortamen::SystemCurves at = vortamen::EvaluateAt(s, air, std::span(&f40, 1));
      const vortamen::FastPeaks& p = peaks[i];
      ASSERT_TRUE(std::isfinite(p.check));
      EXPECT_NEAR(10.0 * std::log10(p.systemPeak),
                  *std::max_element(c.systemMag.begin(), c.systemMag.end()), 1e-9);
      EXPECT_NEAR(10.0 * std::log10(p.systemAt), at.systemMag[0], 1e-9);
      // The excursion in dB re its own scale: 20·log10 of the exact value.
      const core::DriverDerived d = core::ComputeDriverDerived(s.driver, air);
      EXPECT_NEAR(10.0 * std::log10(p.excursionAt),
                  20.0 * std::log10(at.excursionPerVolt[0] / (1000.0 * d.ExcursionPerVolt)), 1e-9);
      const BoxKind kind = vortamen::KindOf(s);
      ++kinds[static_cast<int>(kind)];
      if (kind != BoxKind::Closed) {
        // The exact curve's largest value from the fast peak, as the sweep
        // turns one into the other.
        const double U = 2.0 * M_PI * s.driver.fS * d.DisplacementPerVolt * std::sqrt(p.outputPeak);
        const double fromFast =
            kind == BoxKind::Vented
                ? 100.0 * U / (M_PI * (s.VentDiameter * s.VentDiameter) / 40000.0) / air.SoundSpeed
                : 1000.0 * U / (2.0 * M_PI * s.PRArea / 10000.0);
        const double exact = *std::max_element(c.ventOrPRPerVolt.begin(), c.ventOrPRPerVolt.end());
        EXPECT_NEAR(fromFast, exact, 1e-11 * exact);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  for (int k : kinds) EXPECT_GT(k, 200);
}

// The cut-offs four systems at a time are the misc window's, bit for bit,
// for systems of every box type and equalizer order in every mix, those
// whose search finds no cut-off among them; so are their usable cut-offs
// (core::FindUsableCutOff's, where the Newton passes settle in the bracket).
TEST(SweepFast, CutOffsAreTheWindowsOwn) {
  models_test::RandomValues random(20261224);
  int valid = 0, invalid = 0, refined = 0, noBand = 0, wholeGrid = 0, halved = 0;
  for (int batch = 0; batch < 2000; ++batch) {
    const size_t n = 1 + random.Below(4);
    std::vector<vortamen::SystemSlot> slots;
    std::vector<vortamen::FastSystem> systems;
    for (size_t i = 0; i < n; ++i) {
      slots.push_back(models_test::RandomBoxSystem(random));
      const vortamen::SystemSlot& s = slots.back();
      systems.push_back({vortamen::BuildPolynomials(s), s.driver.fS, vortamen::EqOrderOf(s) != 0,
                         vortamen::KindOf(s) == BoxKind::PassiveRadiator});
    }
    std::array<vortamen::CutOffs, vortamen::kFastLanes> cuts{};
    std::array<vortamen::FastUsable, vortamen::kFastLanes> usable{};
    vortamen::EvaluateFastCutOffs(systems, cuts, usable);
    for (size_t i = 0; i < n; ++i) {
      SCOPED_TRACE("batch " + std::to_string(batch) + " system " + std::to_string(i));
      const vortamen::CutOffs window = vortamen::ComputeCutOffs(slots[i]);
      EXPECT_EQ(std::bit_cast<uint64_t>(cuts[i].f3B), std::bit_cast<uint64_t>(window.f3B));
      EXPECT_EQ(std::bit_cast<uint64_t>(cuts[i].f3S), std::bit_cast<uint64_t>(window.f3S));
      EXPECT_EQ(cuts[i].valid, window.valid);
      ++(window.valid ? valid : invalid);
      // The usable cut-off of the scalar search on the system response.
      core::GridArray xs{};
      for (size_t k = 0; k < xs.size(); ++k) xs[k] = core::FrequencyGrid()[k] / systems[i].fS;
      const core::UsableCutOff scalar =
          core::FindUsableCutOff(xs, vortamen::HalfPowerOf(systems[i].p, systems[i].withEq));
      EXPECT_EQ(usable[i].first, scalar.first);
      if (usable[i].settled) {
        EXPECT_EQ(std::bit_cast<uint64_t>(usable[i].x), std::bit_cast<uint64_t>(scalar.x));
      }
      ++(scalar.first == xs.size() ? noBand
         : scalar.first == 0       ? wholeGrid
         : !usable[i].settled      ? halved
                                   : refined);
    }
  }
  // Both outcomes of the search are among the systems, and every kind of
  // usable band.
  EXPECT_GT(valid, 100);
  EXPECT_GT(invalid, 10);
  EXPECT_GT(refined, 100);
  EXPECT_GT(noBand, 10);
  EXPECT_GT(wholeGrid, 2);
  EXPECT_GT(halved, 0);
}

// A lane's values do not depend on the systems in the other lanes.
TEST(SweepFast, LanesAreIndependent) {
  models_test::RandomValues random(7);
  std::vector<vortamen::FastSystem> systems;
  for (int i = 0; i < 8; ++i) {
    const vortamen::SystemSlot s = models_test::RandomBoxSystem(random);
    systems.push_back({vortamen::BuildPolynomials(s), s.driver.fS, vortamen::EqOrderOf(s) != 0,
                       vortamen::KindOf(s) == BoxKind::PassiveRadiator});
  }
  std::array<vortamen::FastPeaks, 4> four{}, one{};
  vortamen::EvaluateFastPeaks(std::span(systems).subspan(0, 4), 40.0, four);
  for (size_t i = 0; i < 4; ++i) {
    // The same system alone, and beside others.
    vortamen::EvaluateFastPeaks(std::span(systems).subspan(i, 1), 40.0, one);
    EXPECT_EQ(one[0].systemPeak, four[i].systemPeak);
    EXPECT_EQ(one[0].outputPeak, four[i].outputPeak);
    EXPECT_EQ(one[0].excursionAt, four[i].excursionAt);
    std::array<vortamen::FastSystem, 4> mixed{systems[4 + i % 4], systems[i], systems[5],
                                              systems[6]};
    vortamen::EvaluateFastPeaks(mixed, 40.0, one);
    EXPECT_EQ(one[1].systemAt, four[i].systemAt);
  }
}

}  // namespace
}  // namespace vortamen_test
