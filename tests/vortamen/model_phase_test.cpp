// The combined response's phase computed alone (what the export's group
// delay asks for at the two frequencies beside every point) has exactly the
// bits of the full evaluation's systemPhase: for systems of every kind and
// equalizer order, degenerate ones whose values are NaN or infinite, and
// frequency sets of every length a call takes, from 3 Hz to 100 kHz.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/air.h"
#include "tests/models/vortamen_systems.h"
#include "vortamen/model.h"

namespace vortamen {
namespace {

// Frequencies from 3 Hz to 100 kHz, each a grid's own or its neighbour at
// ∓0.01 %, `count` of them.
std::vector<double> Frequencies(models_test::RandomValues& random, size_t count) {
  std::vector<double> f(count);
  for (double& x : f) {
    x = 3.0 * std::pow(100000.0 / 3.0, random.Real(0.0, 1.0));
    const unsigned side = random.Below(3);
    if (side == 1) x *= 1.0 - 1e-4;
    if (side == 2) x *= 1.0 + 1e-4;
  }
  return f;
}

// The first point whose bits differ, "" when none does. Any NaN equals any
// other (which NaN comes out depends on the order of the operands).
std::string FirstDifference(const SystemSlot& slot, const std::vector<double>& f) {
  const SystemCurves full = EvaluateAt(slot, core::DefaultAir(), f);
  const GridArray alone = SystemPhaseAt(slot, f);
  for (size_t k = 0; k < f.size(); ++k) {
    const double a = alone[k], w = full.systemPhase[k];
    if (std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(w)) continue;
    if (std::isnan(a) && std::isnan(w)) continue;
    std::ostringstream text;
    text << "at " << f[k] << " Hz (point " << k << " of " << f.size() << "): " << std::hexfloat << a
         << " instead of " << w;
    return text.str();
  }
  return "";
}

TEST(SystemPhaseAlone, SameBitsAsTheFullEvaluation) {
  models_test::RandomValues random(1313);
  for (int n = 0; n < 3000; ++n) {
    const SystemSlot slot = models_test::RandomBoxSystem(random);
    // One frequency, a short run, a whole call of 65, and the grid's own.
    const size_t counts[] = {1, 1 + random.Below(64), kGridPoints};
    for (size_t count : counts) {
      const std::string diff = FirstDifference(slot, Frequencies(random, count));
      ASSERT_EQ(diff, "") << "system " << n << ", type " << int{slot.BoxType} << ", order "
                          << slot.eq.EqOrder;
    }
    const core::GridArray& grid = FrequencyGrid();
    ASSERT_EQ(FirstDifference(slot, {grid.begin(), grid.end()}), "") << "system " << n;
  }
}

TEST(SystemPhaseAlone, DegenerateSystemsKeepTheFullEvaluationsBits) {
  struct Case {
    const char* name;
    void (*change)(SystemSlot&);
  };
  const Case cases[] = {
      {"QES 0", [](SystemSlot& s) { s.driver.QES = 0.0; }},
      {"QMS 0", [](SystemSlot& s) { s.driver.QMS = 0.0; }},
      {"VB 0", [](SystemSlot& s) { s.VB = 0.0; }},
      {"VP 0", [](SystemSlot& s) { s.VP = 0.0; }},
      {"fS 0", [](SystemSlot& s) { s.driver.fS = 0.0; }},
      {"fS NaN", [](SystemSlot& s) { s.driver.fS = std::nan(""); }},
      {"fB 0, vented", [](SystemSlot& s) { s.BoxType = 1, s.fB = 0.0; }},
      {"Dmp 0 at a grid point",
       [](SystemSlot& s) {
         s.eq = {2, 20.0, 400.0, 0.0};
       }},
      {"Cr1 0, order 3",
       [](SystemSlot& s) {
         s.eq = {3, 0.0, 30.0, 1.0};
       }},
      {"no equalizer", [](SystemSlot& s) { s.eq.EqOrder = 0; }},
      {"VAS huge", [](SystemSlot& s) { s.driver.VAS = 1e300; }},
      {"VAS infinite", [](SystemSlot& s) { s.driver.VAS = HUGE_VAL; }},
  };
  models_test::RandomValues random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot slot = DefaultSystem();
    slot.eq = {3, 25.0, 30.0, 1.0};
    c.change(slot);
    const core::GridArray& grid = FrequencyGrid();
    EXPECT_EQ(FirstDifference(slot, {grid.begin(), grid.end()}), "");
    EXPECT_EQ(FirstDifference(slot, Frequencies(random, 40)), "");
  }
}

}  // namespace
}  // namespace vortamen
