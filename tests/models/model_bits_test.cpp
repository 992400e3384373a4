// The curves of a few hundred fixed systems of the four models, compared
// with the raw bits stored in tests/golden/model_bits_<model>.txt. The same
// sources must give the same bits with every compiler, optimisation level
// and machine (the build keeps every multiply and add separately rounded),
// so both test builds compare against one file.
//
// After a deliberate change of a model's results, write its file again and
// commit it with the change:
//   UPDATE_GOLDEN=1 build/tests/test_models
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "box/derived.h"
#include "core/air.h"
#include "core/driver.h"
#include "core/grid.h"
#include "morvelin/misc_calc.h"
#include "morvelin/model.h"
#include "pellanor/design.h"
#include "pellanor/response.h"
#include "selvaran/curves.h"
#include "selvaran/model.h"
#include "tests/models/random_values.h"
#include "tests/models/vortamen_systems.h"
#include "vortamen/model.h"

namespace {

using models_test::RandomValues;

// One line per curve of each system: "<system> <curve> <bits of each value
// in hexadecimal>". A NaN is written "nan" whatever its sign and payload:
// which NaN an operation on NaNs gives depends on the order of its operands,
// which the compiler may choose for a sum or a product.
class BitsWriter {
 public:
  // Writes one whole line, so each call is one curve and the order of the calls is the order of
  // lines in the stored file. Renaming a curve or moving a call changes the file even when no
  // value changes.
  void Add(int system, const char* curve, const double* values, size_t count) {
    out_ << system << ' ' << curve;
    // Holds a space, 16 digits and the terminating null, 18 characters in all.
    char word[20];
    for (size_t i = 0; i < count; ++i) {
      if (std::isnan(values[i])) {
        out_ << " nan";
        continue;
      }
      // The width is fixed at 16 digits with leading zeros, so positive zero is written as sixteen
      // zeros and values line up between two files.
      std::snprintf(word, sizeof word, " %016llx",
                    static_cast<unsigned long long>(std::bit_cast<uint64_t>(values[i])));
      out_ << word;
    }
    out_ << '\n';
  }
  template <size_t n>
  void Add(int system, const char* curve, const std::array<double, n>& values) {
    Add(system, curve, values.data(), n);
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

// One generator runs through all 120 systems, so an added, removed or moved draw in
// RandomBoxSystem changes the systems after it too, and the stored file with them. With 11 curves
// a system the text has 1320 lines.
std::string VortamenBits() {
  RandomValues random(1);
  const core::AirConditions air = core::DefaultAir();
  BitsWriter w;
  for (int n = 0; n < 120; ++n) {
    const vortamen::SystemCurves c =
        vortamen::EvaluateSystem(models_test::RandomBoxSystem(random), air);
    w.Add(n, "boxMag", c.boxMag);
    w.Add(n, "boxPhase", c.boxPhase);
    w.Add(n, "eqMag", c.eqMag);
    w.Add(n, "eqPhase", c.eqPhase);
    w.Add(n, "systemMag", c.systemMag);
    w.Add(n, "systemPhase", c.systemPhase);
    w.Add(n, "impedanceMag", c.impedanceMag);
    w.Add(n, "impedancePhase", c.impedancePhase);
    w.Add(n, "splPerVolt", c.splPerVolt);
    w.Add(n, "excursionPerVolt", c.excursionPerVolt);
    w.Add(n, "ventOrPRPerVolt", c.ventOrPRPerVolt);
  }
  return w.Text();
}

// Each draw is a statement of its own, which fixes the order in which the values are taken. As
// arguments of a single call they could be drawn in a different order by another compiler, giving
// other systems.
void RandomDriver(RandomValues& r, core::DriverData& d) {
  d.RE = r.Real(3.0, 8.0);
  d.fS = r.Real(18.0, 60.0);
  d.VAS = r.Real(20.0, 150.0);
  d.QES = r.Real(0.25, 0.9);
  d.QMS = r.Real(1.5, 10.0);
  d.SD = r.Real(120.0, 600.0);
}

// Below(4) gives 0 to 3 for both the order and the passive type. Rs is not drawn here;
// SelvaranBits draws it afterwards, while MorvelinBits leaves it at the default system's value.
void RandomEqualizers(RandomValues& r, core::EqualizerData& eq, core::PassiveEqData& passive) {
  eq.EqOrder = static_cast<uint16_t>(r.Below(4));
  eq.Cr1 = r.Real(10.0, 60.0);
  eq.Cr2 = r.Real(10.0, 60.0);
  eq.Dmp = r.Real(0.5, 2.0);
  passive.PassiveType = static_cast<uint8_t>(r.Below(4));
  passive.L = r.Real(0.0005, 0.01);
  passive.C = r.Real(0.00005, 0.002);
}

std::string SelvaranBits() {
  RandomValues random(2);
  const core::AirConditions air = core::DefaultAir();
  BitsWriter w;
  // The front codes are not consecutive, so an index is drawn and looked up here instead of the
  // code itself.
  const uint8_t fronts[] = {0, 1, 2, 4};
  for (int n = 0; n < 48; ++n) {
    selvaran::SystemSlot s = selvaran::DefaultSystem();
    RandomDriver(random, s.driver);
    s.RearType = static_cast<uint8_t>(random.Below(3));
    s.FrontType = fronts[random.Below(4)];
    s.Connection = static_cast<uint8_t>(random.Below(2));
    s.VB = random.Real(10.0, 120.0);
    s.fB = random.Real(20.0, 60.0);
    s.VP = random.Real(10.0, 100.0);
    s.VBF = random.Real(0.005, 0.06);
    RandomEqualizers(random, s.eq, s.passive);
    s.passive.Rs = random.Real(0.0, 1.0);
    // The order matters: the driver's derived values are stored first, then the elements are
    // recomputed from the slot, and the curves are computed last. All inputs must be drawn before
    // this point, or the stored values would belong to another system.
    box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
    selvaran::RecomputeElements(s, air);
    const selvaran::SystemCurves c = selvaran::ComputeSystemCurves(s, air);
    w.Add(n, "boxMag", c.boxMag);
    w.Add(n, "boxPhase", c.boxPhase);
    w.Add(n, "eqMag", c.eqMag);
    w.Add(n, "eqPhase", c.eqPhase);
    w.Add(n, "systemMag", c.systemMag);
    w.Add(n, "systemPhase", c.systemPhase);
    w.Add(n, "impedanceMag", c.impedanceMag);
    w.Add(n, "impedancePhase", c.impedancePhase);
    w.Add(n, "splPerVolt", c.splPerVolt);
    w.Add(n, "excursionPerVolt", c.excursionPerVolt);
    w.Add(n, "rearPerVolt", c.rearPerVolt);
    w.Add(n, "frontPerVolt", c.frontPerVolt);
  }
  return w.Text();
}

std::string MorvelinBits() {
  RandomValues random(3);
  const core::AirConditions air = core::MorvelinDefaultAir();
  BitsWriter w;
  for (int n = 0; n < 48; ++n) {
    morvelin::SystemSlot s = morvelin::kDefaultSystem;
    RandomDriver(random, s.driver);
    // The default system's derived values belong to its own driver, so they are replaced by those
    // of the driver just drawn.
    const core::DriverDerived d = core::ComputeDriverDerived(s.driver, air);
    s.CMS = d.CMS;
    s.MMS = d.MMS;
    s.RMS = d.RMS;
    s.Bl = d.Bl;
    s.Sns = d.Sns;
    s.LineLength = random.Real(0.6, 3.0);
    s.PackingDensity = random.Real(2.0, 16.0);
    // Exactly 1.0 about one time in three, a value the continuous range would hardly ever hit.
    // Only the chosen branch is evaluated, so this line takes one draw or two, and the draws after
    // it shift accordingly. The coupling volume below does the same with 0.0, which lies outside
    // its drawn range.
    s.Flare = random.Below(3) == 0 ? 1.0 : random.Real(0.3, 5.0);
    s.CouplingVolume = random.Below(2) == 0 ? 0.0 : random.Real(0.0005, 0.01);
    s.S0 = random.Real(0.008, 0.05);
    s.cL = random.Real(250.0, 343.0);
    s.Porosity = random.Real(0.9, 1.0);
    // Depends on cL and Porosity, so it has to follow both draws.
    s.rhoL = morvelin::InLineAirDensity(s.cL, s.Porosity);
    RandomEqualizers(random, s.eq, s.passive);
    const morvelin::SystemCurves c =
        morvelin::ComputeSystemCurves(morvelin::SetupLineModel(s, air));
    // Matched to c.values by position: the names must keep that order and number at least
    // kPixelCurveCount.
    const char* names[] = {"lineMag",  "linePhase",  "eqMag",        "eqPhase",
                           "totalMag", "totalPhase", "impedanceMag", "impedancePhase"};
    for (size_t i = 0; i < morvelin::kPixelCurveCount; ++i) w.Add(n, names[i], c.values[i]);
    w.Add(n, "splPerVolt", c.splPerVolt);
    w.Add(n, "excursionPerVolt", c.excursionPerVolt);
    w.Add(n, "exitSpeedPerVolt", c.exitSpeedPerVolt);
  }
  return w.Text();
}

std::string PellanorBits() {
  RandomValues random(4);
  BitsWriter w;
  for (int n = 0; n < 48; ++n) {
    pellanor::CrossoverSetup s =
        random.Below(2) == 0 ? pellanor::kTwoWayDefaults : pellanor::kThreeWayDefaults;
    s.Order = static_cast<uint8_t>(random.Below(4));
    s.Polarity = static_cast<uint8_t>(random.Below(2));
    s.FilterType = static_cast<uint8_t>(random.Below(3));
    s.BpType = static_cast<uint8_t>(random.Below(4));
    s.Rw = random.Real(4.0, 16.0);
    s.Rt = random.Real(4.0, 16.0);
    s.Rm = random.Real(4.0, 16.0);
    s.fX = random.Real(500.0, 5000.0);
    s.fL = random.Real(100.0, 800.0);
    s.fH = random.Real(1500.0, 6000.0);
    // Only one argument draws from the generator, so the unspecified order of evaluating arguments
    // cannot change the sequence.
    const pellanor::ResponseSet r =
        pellanor::ComputeResponses(s, pellanor::DesignNetwork(s), random.Real(10.0, 100.0));
    // The frequencies are stored as well, so a change of the grid shows under its own name and not
    // just through the curves.
    w.Add(n, "frequency", r.frequency.data(), r.frequency.size());
    const char* names[] = {"combinedMag", "combinedPhase", "combinedPower", "inputImpedance",
                           "lowMag",      "lowPhase",      "highMag",       "highPhase",
                           "bandMag",     "bandPhase"};
    // The responses are held point by point with all quantities together; this gathers one
    // quantity over all points to make a line of the file.
    for (int q = 0; q < pellanor::kQuantityCount; ++q) {
      std::vector<double> values;
      for (const auto& point : r.value) values.push_back(point[q]);
      w.Add(n, names[q], values.data(), values.size());
    }
  }
  return w.Text();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Empty when `actual` equals the stored file, else the first differing
// lines. With UPDATE_GOLDEN=1 the file is written instead.
std::string CompareWithStoredBits(const std::string& model, const std::string& actual) {
  const std::string path =
      std::string(SUITE_SOURCE_DIR) + "/tests/golden/model_bits_" + model + ".txt";
  // Only the exact value 1 writes the file. The empty result then counts as a pass, so an updating
  // run compares nothing.
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    return out ? "" : "could not write " + path;
  }
  // Read in binary, as it is written, so line ends are not translated and the whole texts can be
  // compared.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "missing " + path + " (UPDATE_GOLDEN=1 writes it)";
  std::stringstream stored;
  stored << in.rdbuf();
  // The whole text decides; the lines are split only to describe a failure. Texts that differ just
  // in a final line end still fail, with the heading alone.
  if (stored.str() == actual) return "";
  const std::vector<std::string> want = Lines(stored.str()), got = Lines(actual);
  std::ostringstream diff;
  diff << path << " differs (" << want.size() << " lines stored, " << got.size() << " computed):\n";
  int shown = 0;
  for (size_t i = 0; i < std::max(want.size(), got.size()) && shown < 3; ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>";
    const std::string g = i < got.size() ? got[i] : "<none>";
    if (w == g) continue;
    ++shown;
    diff << "line " << i + 1 << "\n  stored   " << w.substr(0, 200) << "\n  computed "
         << g.substr(0, 200) << "\n";
  }
  return diff.str();
}

TEST(ModelBits, EveryModelsCurvesHaveTheStoredBits) {
  struct Model {
    const char* name;
    std::string (*bits)();
  };
  const Model models[] = {{"vortamen", VortamenBits},
                          {"selvaran", SelvaranBits},
                          {"morvelin", MorvelinBits},
                          {"pellanor", PellanorBits}};
  for (const Model& m : models) {
    SCOPED_TRACE(m.name);
    // EXPECT rather than ASSERT lets the remaining models run after a mismatch, and one updating
    // run tries to write all four files.
    EXPECT_EQ(CompareWithStoredBits(m.name, m.bits()), "");
  }
}

// The written lines carry the values' bits: a last-bit change or a zero's
// sign shows, so the comparison above cannot pass by a coarse encoding.
TEST(ModelBits, LinesCarryEveryBitOfTheValues) {
  BitsWriter a, b, c;
  const double x = 0.1;
  a.Add(0, "v", &x, 1);
  // The next double above 0.1 differs in the last bit alone, so the final digit goes from a to b.
  const double next = std::nextafter(x, 1.0);
  b.Add(0, "v", &next, 1);
  const double zeros[3] = {0.0, -0.0, -std::nan("")};
  c.Add(0, "z", zeros, 3);
  EXPECT_EQ(a.Text(), "0 v 3fb999999999999a\n");
  EXPECT_EQ(b.Text(), "0 v 3fb999999999999b\n");
  EXPECT_EQ(c.Text(), "0 z 0000000000000000 8000000000000000 nan\n");
}

}  // namespace
