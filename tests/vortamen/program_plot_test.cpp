// The plot command driven key by key: the plot menus, the Watts prompt, the
// PICK box by box type, titles, legends and the return to the text screen.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/curve_pixels.h"
#include "tests/vortamen/harness.h"
#include "vortamen/misc_calc.h"
#include "vortamen/plots.h"

namespace vortamen_test {
namespace {

using platform::keys::Home;

// Writes a session file with the given systems (the rest default).
void WriteSession(const fs::path& dir, const std::vector<vortamen::SystemSlot>& systems) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < vortamen::kSlotCount; ++i) {
    const auto rec =
        vortamen::EncodeSlot(i < systems.size() ? systems[i] : vortamen::DefaultSystem());
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  WriteBytes(dir / "vortamen.ses", bytes);
}

vortamen::SystemSlot WithType(uint8_t type) {
  vortamen::SystemSlot s = vortamen::DefaultSystem();
  s.BoxType = type;
  return s;
}

// The PICK box's text rows 4 to 13, as drawn in graphics text at column 1.
std::vector<std::string> PickRows(const Session& run) {
  std::vector<std::string> rows;
  for (int r = 4; r <= 13; ++r) rows.push_back(run.GraphicsText(1, r, 10));
  return rows;
}

TEST(ProgramPlot, TwoThenEscPlotsNothing) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("pt").Push(Esc);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Program().PlotSet(), 0);
  EXPECT_FALSE(run.Machine().InGraphicsMode());
  EXPECT_EQ(run.Program().MainMenu().current, 9);
}

TEST(ProgramPlot, MenusBuildThePlotSet) {
  struct Case {
    std::vector<platform::Key> keys;
    uint8_t set;
  };
  const Case cases[] = {
      {{Char('o'), Char('c')}, 4},  {{Char('t'), Down, Down, Enter}, 9},
      {{Char('t'), Up, Enter}, 12}, {{Char('h'), Down, Down, Down, Enter}, 14},
      {{Char('H'), Enter}, 7},      {{Char('a')}, 15},
      {{Char('o'), Esc}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    TempDir dir;
    Session run(dir.Path());
    run.Type("p");
    for (platform::Key k : c.keys) run.Push(k);
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(run.Program().PlotSet(), c.set);
  }
}

TEST(ProgramPlot, WattsPromptRefusesMoreThanTheRating) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("tvpoa");  // one vented system A
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(53, 10, 20), "Watts Input =   80.0");

  Session refused(dir.Path());
  refused.Type("tvpoa").Push(Home).Type(" 1000").Push(Enter);
  EXPECT_FALSE(refused.Go());
  EXPECT_EQ(refused.Span(53, 10, 20), "Watts Input =  100.0");
  EXPECT_FALSE(refused.Machine().InGraphicsMode());

  // 50 W is accepted: the S graph says so in its title.
  Session accepted(dir.Path());
  accepted.Type("tvpoa").Push(Home).Type(" 1000").Push(Enter).Type("050").Push(Enter);
  accepted.Type("S");
  EXPECT_FALSE(accepted.Go());
  EXPECT_TRUE(accepted.Machine().InGraphicsMode());
  EXPECT_EQ(accepted.GraphicsText(34, 1, 29), "System A: SPL @ 1m and 50.0 W");
}

// After a graph and a key the PICK box comes back over the graph's corner;
// the graph stays behind it.
TEST(ProgramPlot, PickBoxComesBackOverTheGraph) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("poa").Push(Enter).Type("M").Then([&] {
    EXPECT_EQ(run.GraphicsText(1, 4, 10), std::string(10, ' '));  // the graph alone
  });
  run.Type(" ");
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.GraphicsText(1, 4, 10), "╔═>PICK<═╗");
  EXPECT_NE(run.GraphicsText(1, 1, 80).find("System A: MAGNITUDE RESPONSE"), std::string::npos);
}

TEST(ProgramPlot, WattsPromptWithoutAUsableRatingOffersOneWatt) {
  for (double rating : {0.0, -5.0, std::nan("")}) {
    SCOPED_TRACE(rating);
    TempDir dir;
    vortamen::SystemSlot a = vortamen::DefaultSystem();
    a.driver.PE = rating;
    WriteSession(dir.Path(), {a});
    Session run(dir.Path());
    run.Type("poa");
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(run.Span(53, 10, 20), "Watts Input =    1.0");
    // Any value is taken: the prompt cannot trap the user.
    Session taken(dir.Path());
    taken.Type("poa").Push(Home).Type("9999").Push(Enter).Type("S");
    EXPECT_FALSE(taken.Go());
    EXPECT_EQ(taken.GraphicsText(34, 1, 31), "System A: SPL @ 1m and 9999.0 W");
  }
}

TEST(ProgramPlot, PickBoxFollowsTheCommonBoxType) {
  const std::string top = "╔═>PICK<═╗", bottom = "╚════════╝", quit = "║  Quit  ║";
  struct Case {
    const char* name;
    std::vector<vortamen::SystemSlot> systems;
    std::string plotKeys;
    std::string row11;  // empty: the box has nine lines
  };
  const Case cases[] = {
      {"closed", {WithType(2)}, "poa", ""},
      {"vented", {WithType(1)}, "poa", "║ Vn vel ║"},
      {"PR", {WithType(0)}, "poa", "║ pR exc ║"},
      {"vented and PR", {WithType(1), WithType(0)}, "pt\r", ""},
      {"two vented", {WithType(1), WithType(1)}, "pt\r", "║ Vn vel ║"},
      {"out-of-range type counts as closed", {WithType(9)}, "poa", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteSession(dir.Path(), c.systems);
    Session run(dir.Path());
    run.Type(c.plotKeys).Push(Enter);  // the plot menus, then the Watts prompt
    run.Type("RVrv");                  // ignored when there is no row-11 line
    EXPECT_FALSE(run.Go());
    ASSERT_TRUE(run.Machine().InGraphicsMode());
    auto rows = PickRows(run);
    EXPECT_EQ(rows[0], top);
    EXPECT_EQ(rows[1], "║  Mag   ║");
    EXPECT_EQ(rows[6], "║ Dr exc ║");
    if (c.row11.empty()) {
      EXPECT_EQ(rows[7], quit);
      EXPECT_EQ(rows[8], bottom);
      EXPECT_EQ(rows[9], std::string(10, ' '));
      EXPECT_EQ(run.GraphicsText(34, 1, 10), std::string(10, ' '));  // no graph drawn
    } else {
      // R drew its graph and now waits for a key over it.
      EXPECT_NE(run.GraphicsText(34, 1, 40).find(c.row11.find("Vn") != std::string::npos
                                                     ? "VENT AIR SPEED @ 80.0 W"
                                                     : "PR EXCURSION @ 80.0 W"),
                std::string::npos);
    }
  }
}

TEST(ProgramPlot, PickRowsBeforeAnyKey) {
  TempDir dir;
  WriteSession(dir.Path(), {WithType(1)});
  Session run(dir.Path());
  run.Type("poa").Push(Enter);
  EXPECT_FALSE(run.Go());
  auto rows = PickRows(run);
  EXPECT_EQ(rows[7], "║ Vn vel ║");
  EXPECT_EQ(rows[8], "║  Quit  ║");
  EXPECT_EQ(rows[9], "╚════════╝");
}

TEST(ProgramPlot, VTwiceShowsVentSpeedBothTimes) {
  TempDir dir;
  WriteSession(dir.Path(), {WithType(1), WithType(0), WithType(1)});
  for (std::string keys : {"V", "Vx", "VxV"}) {
    SCOPED_TRACE(keys);
    Session run(dir.Path());
    run.Type("pt").Push(Down).Push(Enter).Push(Enter).Type(keys);  // a,c
    EXPECT_FALSE(run.Go());
    if (keys == "Vx") {
      EXPECT_EQ(run.GraphicsText(1, 4, 10), "╔═>PICK<═╗");
      continue;
    }
    EXPECT_EQ(run.GraphicsText(34, 1, 23), "VENT AIR SPEED @ 80.0 W");
    EXPECT_EQ(run.GraphicsText(1, 12, 1) + run.GraphicsText(1, 13, 1), "%c");
  }
}

TEST(ProgramPlot, LegendsFollowTheSystemsAndTheEqualizer) {
  struct Case {
    const char* name;
    std::string setup;  // keys before the plot
    std::string plot;   // plot menu keys
    char graphKey;
    std::array<std::string, 3> labels;  // at columns 10, 25 and 40 of row 2
  };
  const Case cases[] = {
      {"single, no equalizer: no legend", "", "poa", 'M', {"    ", "    ", "    "}},
      {"single, order 2", "h2\r", "poa", 'M', {"Box ", "Eq  ", "Both"}},
      {"single impedance with RE", "", "poa", 'A', {" A  ", "RE  ", "    "}},
      {"single excursion with xmax", "", "poa", 'D', {" A  ", "xmax", "    "}},
      {"single SPL with Sns", "", "poa", 'S', {" A  ", "Sns ", "    "}},
      {"A and C impedance: no RE line", "", "pt\x50\r", 'A', {" A  ", " C  ", "    "}},
      {"all four", "", "pa", 'M', {" A  ", " B  ", " C  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Session run(dir.Path());
    run.Type(c.setup);
    for (char k : c.plot) {
      if (k == '\x50') {
        run.Push(Down);  // a,c in the pairs menu
      } else {
        run.Push(Char(k));
      }
    }
    run.Push(Enter).Push(Char(c.graphKey));
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(run.GraphicsText(10, 2, 4), c.labels[0]);
    EXPECT_EQ(run.GraphicsText(25, 2, 4), c.labels[1]);
    EXPECT_EQ(run.GraphicsText(40, 2, 4), c.labels[2]);
  }
}

TEST(ProgramPlot, QuitReturnsToTheTextScreenAsItWas) {
  // B has another driver: plotting it must leave A's derived values on screen.
  vortamen::SystemSlot b = vortamen::DefaultSystem();
  b.driver.RE = 8.0;
  b.driver.fS = 31.0;
  b.driver.QES = 0.5;
  for (std::string plot : {"poa", "pob", "pa"}) {
    SCOPED_TRACE(plot);
    TempDir dir;
    WriteSession(dir.Path(), {vortamen::DefaultSystem(), b});
    Session before(dir.Path());
    before.Type("p").Push(Esc);
    EXPECT_FALSE(before.Go());

    Session run(dir.Path());
    int notices = 0;
    run.Keys().onPresent = [&](const platform::Frame& f) {
      // The notice stands in its window over the main menu, nothing else changes.
      EXPECT_EQ(testing_support::ScreenSpan(*f.text, 42, 10, 14), "Calculating...");
      EXPECT_EQ(testing_support::ScreenLine(*f.text, 20), before.Line(20));
      ++notices;
    };
    run.Type(plot).Push(Enter).Type("M x S x Q");
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(notices, plot == "pa" ? 4 : 1);
    EXPECT_FALSE(run.Machine().InGraphicsMode());
    for (int row = 0; row < 25; ++row) EXPECT_EQ(run.Line(row), before.Line(row)) << row;
    EXPECT_EQ(testing_support::ScreenAttrs(run.Screen()),
              testing_support::ScreenAttrs(before.Screen()));
    // The slots are unchanged by the plot.
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(vortamen::EncodeSlot(run.Program().Slots()[i]),
                vortamen::EncodeSlot(before.Program().Slots()[i]));
    }
  }
}

TEST(ProgramPlot, NoGraphicsShowsTheNotice) {
  TempDir dir;
  platform::MachineConfig config;
  config.adapter = platform::AdapterKind::MDA;
  Session run(dir.Path(), config);
  run.Type("poa");
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(42, 10, 34), "Video adapter is either MDA or not");
  EXPECT_EQ(run.Span(42, 11, 35), "identified.  Graphics not possible.");
}

// The plot data of several systems: the smallest rating and the largest
// resistance decide the prompt and the drive voltage.
TEST(PlotData, SeveralSystemsUseSmallestPowerAndLargestResistance) {
  std::array<vortamen::SystemSlot, 4> slots{};
  slots.fill(vortamen::DefaultSystem());
  slots[0].driver.PE = 100.0;
  slots[0].driver.RE = 6.0;
  slots[1].driver.PE = 60.0;
  slots[1].driver.RE = 8.0;
  int notices = 0;
  auto data = box::EvaluatePlot<vortamen::Program>(3, slots, core::DefaultAir(),
                                                   [&](bool show) { notices += show ? 1 : 0; });
  EXPECT_EQ(notices, 2);
  EXPECT_DOUBLE_EQ(data.basis.power, 60.0);
  EXPECT_DOUBLE_EQ(data.basis.resistance, 8.0);
  EXPECT_EQ(data.list, (std::vector<int>{0, 1}));
  EXPECT_EQ(vortamen::CommonTypeOf(data.systems), vortamen::CommonType::PassiveRadiator);
  slots[1].BoxType = 1;
  EXPECT_EQ(vortamen::CommonTypeOf(
                box::EvaluatePlot<vortamen::Program>(3, slots, core::DefaultAir()).systems),
            vortamen::CommonType::Mixed);
}

TEST(PlotData, SystemsPlotWithTheTuningTheirWindowsShow) {
  // The defaults store fB 40.0 beside fP 25.74; on display a PR box shows
  // fB = k·fP = 39.99, and a plot of a slot never displayed must agree.
  std::array<vortamen::SystemSlot, 4> slots{};
  slots.fill(vortamen::DefaultSystem());
  vortamen::SystemSlot shown = vortamen::DefaultSystem();
  vortamen::ApplyTuningRule(shown);
  ASSERT_GT(std::fabs(shown.fB - slots[1].fB), 0.004);
  const auto expected = vortamen::EvaluateSystem(shown, core::DefaultAir());
  const auto data = box::EvaluatePlot<vortamen::Program>(2, slots, core::DefaultAir());
  ASSERT_EQ(data.curves.size(), 1u);
  EXPECT_DOUBLE_EQ(data.systems[0].fB, shown.fB);
  for (size_t k = 0; k < vortamen::kGridPoints; ++k) {
    EXPECT_DOUBLE_EQ(data.curves[0].boxMag[k], expected.boxMag[k]) << k;
    EXPECT_DOUBLE_EQ(data.curves[0].ventOrPRPerVolt[k], expected.ventOrPRPerVolt[k]) << k;
  }
}

TEST(PlotData, SplCurveSitsTwentyLogVAboveThePerVoltLevel) {
  platform::ScriptedBackend keys;
  platform::Machine machine(keys, {});
  tui::Ui ui(machine);
  graph::Graph g(ui);
  std::array<vortamen::SystemSlot, 4> slots{};
  slots.fill(vortamen::DefaultSystem());
  slots[0].BoxType = 1;
  const auto data = box::EvaluatePlot<vortamen::Program>(1, slots, core::DefaultAir());
  const double V = std::sqrt(50.0 * 6.0);
  EXPECT_NEAR(20.0 * std::log10(V), 24.77, 0.005);
  auto plan = box::BuildGraph<vortamen::Program>(g, data, 'S', V, "50.0");
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->title, "System A: SPL @ 1m and 50.0 W");
  EXPECT_EQ(plan->curveCount, 2);
  for (size_t k = 0; k < vortamen::kGridPoints; k += 8) {
    const int expected = g.ValueToPixelY(4, data.curves[0].splPerVolt[k] + 24.7712);
    EXPECT_NEAR(plan->curves[0][k], expected, 1) << k;
  }
  // The Sns line is flat at the system's own sensitivity.
  EXPECT_EQ(plan->curves[1][0], plan->curves[1][64]);
  EXPECT_EQ(plan->curves[1][0], g.ValueToPixelY(4, data.sns[0]));
  EXPECT_NEAR(data.sns[0], 88.53, 0.01);
  // R and V have no graph for a closed box.
  slots[0].BoxType = 2;
  EXPECT_FALSE(
      box::BuildGraph<vortamen::Program>(
          g, box::EvaluatePlot<vortamen::Program>(1, slots, core::DefaultAir()), 'R', V, "50.0")
          .has_value());
}

// A driver entry that leaves the derived values undefined (QES 0 in the
// driver window): the system cannot be computed, so the impedance phase
// graph draws no curve; the entry corrected, the graph is drawn again.
TEST(ProgramPlot, UndefinedDriverDrawsNoCurve) {
  TempDir dir;
  Session run(dir.Path());
  int before = -1, without = -1, after = -1;
  auto phaseGraph = [&](int& pixels) {
    run.Type("poa").Push(Enter).Type("h");
    run.Then([&] {
      ASSERT_TRUE(run.Machine().InGraphicsMode());
      pixels = testing_support::CurvePixels(run.Machine().Graphics());
    });
    run.Type(" q");
  };
  auto enterQES = [&](std::string_view digits) {
    run.Type("d").Push(Down).Push(Down).Push(Down).Push(Right).Push(platform::keys::Home);
    run.Type(digits).Push(Enter).Push(Enter);
  };
  phaseGraph(before);
  enterQES("00000");
  phaseGraph(without);
  enterQES(" 0399");
  phaseGraph(after);
  run.Run();
  EXPECT_GT(before, 100);
  EXPECT_EQ(without, 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(run.Program().Current().driver.QES, 0.399);
}

}  // namespace
}  // namespace vortamen_test
