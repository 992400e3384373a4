// The box models at frequencies of the caller's (the export's entry points,
// vortamen::EvaluateAt, selvaran::ComputeCurvesAt, morvelin::ComputeCurvesAt):
// every point has the bits the grid evaluation gives at its frequency,
// whatever the number of frequencies, their order and where they stand in
// the pairs the models work in; the entries past the last frequency repeat
// it, and frequencies past the grid's 65 are not taken.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "box/derived.h"
#include "core/air.h"
#include "core/driver.h"
#include "core/grid.h"
#include "morvelin/model.h"
#include "selvaran/curves.h"
#include "selvaran/model.h"
#include "tests/models/random_values.h"
#include "tests/models/vortamen_systems.h"
#include "vortamen/model.h"

namespace {

using models_test::RandomValues;

// Every curve of one evaluation, in the model's own order.
using Curves = std::vector<core::GridArray>;
using Evaluate = std::function<Curves(std::span<const double>)>;

Curves AllOf(const vortamen::SystemCurves& c) {
  return {c.boxMag,     c.boxPhase,         c.eqMag,          c.eqPhase,
          c.systemMag,  c.systemPhase,      c.impedanceMag,   c.impedancePhase,
          c.splPerVolt, c.excursionPerVolt, c.ventOrPRPerVolt};
}
Curves AllOf(const selvaran::SystemCurves& c) {
  return {c.boxMag,     c.boxPhase,         c.eqMag,        c.eqPhase,
          c.systemMag,  c.systemPhase,      c.impedanceMag, c.impedancePhase,
          c.splPerVolt, c.excursionPerVolt, c.rearPerVolt,  c.frontPerVolt};
}
Curves AllOf(const morvelin::SystemCurves& c) {
  Curves all(c.values.begin(), c.values.end());
  all.push_back(c.splPerVolt);
  all.push_back(c.excursionPerVolt);
  all.push_back(c.exitSpeedPerVolt);
  return all;
}

// The same bits, or NaN both (which NaN depends on the operands' order).
bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) ||
         std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Entry k of `got` is entry `from[k]` of `want` for every curve; the
// entries past from's last repeat got's last taken entry.
void ExpectEntries(const Curves& got, const Curves& want, const std::vector<size_t>& from) {
  ASSERT_EQ(got.size(), want.size());
  ASSERT_FALSE(from.empty());
  for (size_t q = 0; q < got.size(); ++q) {
    for (size_t k = 0; k < from.size(); ++k)
      ASSERT_TRUE(SameValue(got[q][k], want[q][from[k]]))
          << "curve " << q << " entry " << k << ": " << got[q][k] << " != " << want[q][from[k]];
    for (size_t k = from.size(); k < core::kGridPoints; ++k)
      ASSERT_TRUE(SameValue(got[q][k], got[q][from.size() - 1])) << "curve " << q << " entry " << k;
  }
}

// The grid's own points in several orders and counts (odd counts leave a
// pair's second lane without a frequency), and more frequencies than the
// grid has, against `onGrid`, the curves of the grid's entry point.
void ExpectGridPointsAnywhere(const Curves& onGrid, const Evaluate& at) {
  const core::GridArray& grid = core::FrequencyGrid();
  std::vector<size_t> reversed, firstHalf, even, scrambled;
  for (size_t k = 0; k < core::kGridPoints; ++k) reversed.push_back(core::kGridPoints - 1 - k);
  for (size_t k = 0; k < 33; ++k) firstHalf.push_back(k);
  for (size_t k = 0; k < 64; ++k) even.push_back(k + 1);
  for (size_t k = 0; k < core::kGridPoints; ++k) scrambled.push_back((k * 29 + 11) % 65);
  const std::vector<std::vector<size_t>> cases = {{64},      {0},  {40, 3},  {3, 40, 0},
                                                  firstHalf, even, reversed, scrambled};
  for (const std::vector<size_t>& from : cases) {
    SCOPED_TRACE(testing::Message() << from.size() << " frequencies from grid point " << from[0]);
    std::vector<double> f;
    for (size_t i : from) f.push_back(grid[i]);
    ExpectEntries(at(f), onGrid, from);
  }
  // 70 frequencies: the first 65 are the grid, the rest are not evaluated.
  std::vector<double> longer(grid.begin(), grid.end());
  for (double extra : {1.0, 2.0, 3.0, 4.0, 5.0}) longer.push_back(extra);
  std::vector<size_t> all;
  for (size_t k = 0; k < core::kGridPoints; ++k) all.push_back(k);
  ExpectEntries(at(longer), onGrid, all);
  // No frequencies, no evaluation: every entry as the curves start.
  for (const core::GridArray& curve : at({}))
    for (double v : curve) ASSERT_EQ(std::bit_cast<uint64_t>(v), 0u);
}

// Frequencies off the grid: each point is that frequency evaluated alone.
void ExpectEachFrequencyAsAlone(const Evaluate& at) {
  const std::vector<double> f = {7.25, 1234.5, 0.5, 19999.0, 55.55, 101.0, 20.0};
  const Curves together = at(f);
  for (size_t k = 0; k < f.size(); ++k) {
    SCOPED_TRACE(f[k]);
    const Curves alone = at(std::span(&f[k], 1));
    for (size_t q = 0; q < alone.size(); ++q)
      ASSERT_TRUE(SameValue(together[q][k], alone[q][0])) << "curve " << q;
  }
}

void ExpectFrequenciesOfOnesOwn(const Curves& onGrid, const Evaluate& at) {
  ExpectGridPointsAnywhere(onGrid, at);
  ExpectEachFrequencyAsAlone(at);
}

TEST(ModelFrequencies, VortamenAtAnyFrequencies) {
  RandomValues random(11);
  const core::AirConditions air = core::DefaultAir();
  for (int n = 0; n < 40; ++n) {
    SCOPED_TRACE(n);
    const vortamen::SystemSlot s = models_test::RandomBoxSystem(random);
    ExpectFrequenciesOfOnesOwn(
        AllOf(vortamen::EvaluateSystem(s, air)),
        [&](std::span<const double> f) { return AllOf(vortamen::EvaluateAt(s, air, f)); });
  }
}

TEST(ModelFrequencies, SelvaranAtAnyFrequencies) {
  RandomValues random(12);
  const core::AirConditions air = core::DefaultAir();
  const uint8_t fronts[] = {0, 1, 2, 4};
  for (int n = 0; n < 24; ++n) {
    SCOPED_TRACE(n);
    selvaran::SystemSlot s = selvaran::DefaultSystem();
    s.driver.fS = random.Real(18.0, 60.0);
    s.driver.QES = random.Real(0.25, 0.9);
    s.RearType = static_cast<uint8_t>(n % 3);
    s.FrontType = fronts[(n / 3) % 4];
    s.Connection = static_cast<uint8_t>(random.Below(2));
    s.VB = random.Real(10.0, 120.0);
    s.fB = random.Real(20.0, 60.0);
    s.VP = random.Real(10.0, 100.0);
    s.eq.EqOrder = static_cast<uint16_t>(random.Below(4));
    s.passive.PassiveType = static_cast<uint8_t>(random.Below(4));
    box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
    selvaran::RecomputeElements(s, air);
    ExpectFrequenciesOfOnesOwn(
        AllOf(selvaran::ComputeSystemCurves(s, air)),
        [&](std::span<const double> f) { return AllOf(selvaran::ComputeCurvesAt(s, air, f)); });
  }
}

TEST(ModelFrequencies, MorvelinAtAnyFrequencies) {
  RandomValues random(13);
  const core::AirConditions air = core::MorvelinDefaultAir();
  for (int n = 0; n < 24; ++n) {
    SCOPED_TRACE(n);
    morvelin::SystemSlot s = morvelin::kDefaultSystem;
    s.LineLength = random.Real(0.6, 3.0);
    s.PackingDensity = random.Real(2.0, 16.0);
    s.Flare = n % 3 == 0 ? 1.0 : random.Real(0.3, 5.0);
    s.CouplingVolume = n % 2 == 0 ? 0.0 : random.Real(0.0005, 0.01);
    s.eq.EqOrder = static_cast<uint16_t>(n % 4);
    s.passive.PassiveType = static_cast<uint8_t>(random.Below(4));
    const morvelin::LineModel model = morvelin::SetupLineModel(s, air);
    ExpectFrequenciesOfOnesOwn(
        AllOf(morvelin::ComputeSystemCurves(model)),
        [&](std::span<const double> f) { return AllOf(morvelin::ComputeCurvesAt(model, f)); });
  }
}

}  // namespace
