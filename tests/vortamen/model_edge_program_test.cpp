// The whole program on systems whose data the model cannot compute (zeros
// and infinities from a session file): the misc window says "Bad value",
// every graph can be drawn, and valid data brings the numbers back.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "tests/vortamen/harness.h"
#include "vortamen/misc_calc.h"

namespace vortamen_test {
namespace {

void WriteSystems(const fs::path& dir, const std::vector<vortamen::SystemSlot>& systems) {
  std::vector<uint8_t> bytes;
  for (const vortamen::SystemSlot& s : systems) {
    const auto rec = vortamen::EncodeSlot(s);
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  WriteBytes(dir / "vortamen.ses", bytes);
}

TEST(ModelEdgeProgram, DegenerateSystemsPlotAndRecover) {
  TempDir dir;
  vortamen::SystemSlot a = vortamen::DefaultSystem();
  a.driver.QES = 0.0;
  vortamen::SystemSlot b = vortamen::DefaultSystem();
  b.BoxType = 1;
  b.VB = 0.0;
  vortamen::SystemSlot c = vortamen::DefaultSystem();
  c.BoxType = 2;
  c.driver.fS = std::numeric_limits<double>::infinity();
  vortamen::SystemSlot d = vortamen::DefaultSystem();
  d.PRArea = 0.0;  // only the PR excursion is lost
  WriteSystems(dir.Path(), {a, b, c, d});

  {
    Session start(dir.Path());
    EXPECT_FALSE(start.Go());
    EXPECT_EQ(start.Span(41, 22, 13), "f3B Bad value");
    EXPECT_EQ(start.Span(62, 20, 13), "f3S Bad value");
  }

  Session run(dir.Path());
  // All four systems, every graph of the mixed set.
  run.Type("pa").Push(Enter);
  for (char key : {'M', 'P', 'A', 'H', 'S', 'D'}) run.Push(Char(key)).Push(Char(' '));
  run.Push(Char('Q'));
  // Every system on its own, the PR one with its excursion graph.
  for (char system : {'a', 'b', 'c', 'd'}) {
    run.Type("po").Push(Char(system)).Push(Enter);
    for (char key : {'M', 'S', 'D', 'R'}) run.Push(Char(key)).Push(Char(' '));
    run.Push(Char('Q'));
  }
  // Copying the sound system D onto A brings A's cut-off back.
  run.Type("sd").Type("ma").Type("sa");
  EXPECT_FALSE(run.Go());
  EXPECT_FALSE(run.Machine().InGraphicsMode());
  EXPECT_EQ(run.Program().Displayed(), 0);
  const vortamen::CutOffs cut = vortamen::ComputeCutOffs(run.Program().Current());
  ASSERT_TRUE(cut.valid);
  EXPECT_EQ(run.Program().Current().driver.QES, d.driver.QES);
  char expected[32];
  std::snprintf(expected, sizeof expected, "f3B = %7.2f Hz", cut.f3B);
  EXPECT_EQ(run.Span(41, 22, 16), expected);
  std::snprintf(expected, sizeof expected, "f3S = %7.2f Hz", cut.f3S);
  EXPECT_EQ(run.Span(62, 20, 16), expected);
}

}  // namespace
}  // namespace vortamen_test
