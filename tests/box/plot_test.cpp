// The shared plot pieces on plain records: the chosen slots of a plot set,
// the drive basis, and the common graphs for one and several systems.
#include "box/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"

namespace box_test {
namespace {

// Exercises the plot templates with a minimal record, a driver and an equalizer order, in place of
// a program's full slot. ChooseSlots turns a bit set into slot numbers and systems,
// DriveBasisOfSystems reduces several systems to one power and one resistance, and CommonGraph
// turns systems with their curves into pixel rows, labels and a title. The graph checks convert
// expected values with the same Graph's ValueToPixelY, so they do not depend on the screen's
// scale.
struct Record {
  core::DriverData driver;
  uint16_t order = 0;
};
unsigned EqOrderOf(const Record& r) {
  return r.order;
}

// The fixed xmax of 4.0 is the height at which the excursion graph is expected to draw its limit
// line.
Record Made(double PE, double RE, uint16_t order = 0) {
  Record r;
  r.driver.PE = PE;
  r.driver.RE = RE;
  r.driver.xmax = 4.0;
  r.order = order;
  return r;
}

TEST(BoxPlot, ChosenSlotsInTheOrderAToD) {
  const std::vector<Record> slots = {Made(1, 1), Made(2, 2), Made(3, 3), Made(4, 4)};
  struct Case {
    uint8_t set;
    std::vector<int> list;
  };
  // Bit 0 is slot 0, so 5 = 0101 in binary names slots 0 and 2, and 14 = 1110 names slots 1, 2 and
  // 3.
  const Case cases[] = {{0, {}}, {1, {0}}, {5, {0, 2}}, {14, {1, 2, 3}}, {15, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.set));
    const auto chosen = box::ChooseSlots<Record>(c.set, slots);
    EXPECT_EQ(chosen.list, c.list);
    ASSERT_EQ(chosen.systems.size(), c.list.size());
    for (size_t i = 0; i < c.list.size(); ++i) {
      // PE differs in every slot and so identifies which one was taken.
      EXPECT_EQ(chosen.systems[i].driver.PE, slots[static_cast<size_t>(c.list[i])].driver.PE);
    }
  }
  // A set naming slots the program does not hold leaves them out.
  const std::vector<Record> two = {Made(1, 1), Made(2, 2)};
  EXPECT_EQ(box::ChooseSlots<Record>(15, two).list, (std::vector<int>{0, 1}));
}

TEST(BoxPlot, DriveBasisIsTheSmallestRatingAndTheLargestResistance) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Record> systems;
    double power, resistance;
  };
  // The damaged record comes first on purpose: comparisons with NaN are false, so a running
  // minimum or maximum that started from it would never let go of it.
  const Case cases[] = {
      {"one system", {Made(80, 6)}, 80, 6},
      {"two systems", {Made(80, 6), Made(50, 8)}, 50, 8},
      {"a damaged rating loses", {Made(kNaN, kNaN), Made(50, 8)}, 50, 8},
      {"four systems", {Made(100, 4), Made(60, 16), Made(200, 8), Made(75, 6)}, 60, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const box::DriveBasis b = box::DriveBasisOfSystems<Record>(c.systems);
    EXPECT_EQ(b.power, c.power);
    EXPECT_EQ(b.resistance, c.resistance);
  }
}

TEST(BoxPlot, CommonGraphsForOneAndSeveralSystems) {
  platform::ScriptedBackend keys;
  platform::Machine machine(keys, {});
  tui::Ui ui(machine);
  graph::Graph g(ui);
  std::vector<box::CommonCurves> curves(3);
  // Each curve is flat over the whole grid, so a check may read any point. The values differ by
  // system, which exposes a mix-up between them.
  for (size_t i = 0; i < curves.size(); ++i) {
    for (size_t k = 0; k < core::kGridPoints; ++k) {
      curves[i].boxMag[k] = -10.0 + static_cast<double>(i);
      curves[i].systemMag[k] = -5.0 + static_cast<double>(i);
      curves[i].excursionPerVolt[k] = 0.1 * static_cast<double>(i + 1);
    }
  }
  const std::vector<Record> records = {Made(80, 6, 3), Made(50, 8), Made(50, 8)};
  // These are slot numbers, used for the letters: 0, 2 and 3 become A, C and D. The records and
  // curves are packed and go by position, so slot 3 uses records[2] and curves[2].
  const std::vector<int> list = {0, 2, 3};
  auto plotted = [&](size_t n) {
    return box::PlottedSystemsOf<Record>(
        std::span<const int>(list).first(n), std::span<const Record>(records).first(n),
        [&](size_t i) { return &curves[i]; }, [](size_t) { return 88.5; });
  };
  // One equalized system: box, equalizer and both.
  auto m = box::CommonGraph(g, box::kBoxPlotLabels, plotted(1), 'M', 10.0, "50.0");
  // Stops the test here if there is no graph, since the lines below dereference it.
  ASSERT_TRUE(m);
  EXPECT_EQ(m->title, "System A: MAGNITUDE RESPONSE");
  EXPECT_EQ(m->curveCount, 3);
  EXPECT_EQ(m->curves[0][0], g.ValueToPixelY(0, -10.0));
  // Several: the combined curve per system, labelled by letter.
  m = box::CommonGraph(g, box::kBoxPlotLabels, plotted(3), 'M', 10.0, "50.0");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->title, "MAGNITUDE RESPONSE");
  EXPECT_EQ(m->curveCount, 3);
  EXPECT_EQ(m->labels[1], " C  ");
  EXPECT_EQ(m->labels[2], " D  ");
  // The third system's combined magnitude is -5 + 2 = -3, not its box curve's -10 + 2 = -8.
  EXPECT_EQ(m->curves[2][10], g.ValueToPixelY(0, -3.0));
  // Excursion scales with V and a single system has its xmax line.
  auto d = box::CommonGraph(g, box::kBoxPlotLabels, plotted(1), 'D', 10.0, "50.0");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "System A: DRIVER EXCURSION @ 50.0 W");
  // The first system has 0.1 per volt, and 10 V gives 1.0. The text "50.0" goes into the title and
  // does not scale the curve.
  EXPECT_EQ(d->curves[0][5], g.ValueToPixelY(3, 0.1 * 10.0));
  EXPECT_EQ(d->curves[1][5], g.ValueToPixelY(3, 4.0));
  EXPECT_EQ(d->labels[1], "xmax");
  // An unhandled letter and an empty list of systems both give no graph, so a caller has to test
  // the result before using it.
  EXPECT_FALSE(box::CommonGraph(g, box::kBoxPlotLabels, plotted(1), 'R', 10.0, "50.0"));
  EXPECT_FALSE(box::CommonGraph(g, box::kBoxPlotLabels, plotted(0), 'M', 10.0, "50.0"));
}

}  // namespace
}  // namespace box_test
