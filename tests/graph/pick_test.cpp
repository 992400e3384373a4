// The PICK loop: the box of graph names, the letters it takes, and how it
// comes back after a graph: over the graph's corner with the graph kept (the
// box programs), or alone on a cleared screen (the crossover program).
#include "graph/pick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "tests/support/step_backend.h"
#include "tui/ui.h"

namespace {

constexpr std::array<graph::PickLine, 4> kLines{{
    {"╔═PICK═╗", ""},
    {"║ Mag  ║", "M"},
    {"║ Quit ║", "Q"},
    {"╚══════╝", ""},
}};

struct PickRig {
  testing_support::StepBackend keys;
  std::unique_ptr<platform::Machine> machine;
  std::unique_ptr<tui::Ui> ui;
  std::unique_ptr<graph::Graph> graph;

  PickRig() {
    machine = std::make_unique<platform::Machine>(keys, platform::MachineConfig{});
    ui = std::make_unique<tui::Ui>(*machine);
    graph = std::make_unique<graph::Graph>(*ui);
    EXPECT_TRUE(graph->EnterGraphics());
  }
  // Graphics text of `len` cells from the 1-based cell (col, row).
  std::string Text(int col, int row, int len) const {
    const platform::Framebuffer& fb = machine->Graphics();
    std::string out;
    for (int i = 0; i < len; ++i) {
      const uint8_t ch = fb.TextAt(col - 1 + i, row - 1).ch;
      out += ch == 0 ? std::string(" ") : platform::Cp437ToUtf8(ch);
    }
    return out;
  }
  // Lit pixels right of the box's saved image (pixel column 80 on).
  int LitRightOfTheBox() const {
    const platform::Framebuffer& fb = machine->Graphics();
    int n = 0;
    for (int y = 0; y < fb.height; ++y)
      for (int x = 80; x < fb.width; ++x) n += fb.At(x, y) != 0;
    return n;
  }
};

// The "graph": a title and a diagonal line across the screen.
void DrawGraph(graph::Graph& g) {
  auto& s = g.Screen();
  s.SetColour(15);
  s.Line(0, 0, 600, 400);
  s.WriteText(30, 1, "A GRAPH");
}

TEST(Pick, TheBoxComesBackOverTheGraphOrAlone) {
  struct Case {
    const char* what;
    graph::PickReturn back;
    bool graphKept;
  };
  const Case cases[] = {
      {"box programs", graph::PickReturn::OverGraph, true},
      {"crossover program", graph::PickReturn::Alone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickRig rig;
    std::string drawn;
    rig.keys.Then([&] {
      EXPECT_EQ(rig.Text(1, 4, 8), "╔═PICK═╗");
      EXPECT_EQ(rig.LitRightOfTheBox(), 0);
    });
    // x is no letter of the box: ignored while it waits.
    rig.keys.Type("xm").Then([&] {
      EXPECT_EQ(rig.Text(30, 1, 7), "A GRAPH");
      EXPECT_EQ(rig.Text(1, 4, 8), "        ");  // the box is cleared with the screen
    });
    rig.keys.Type(" ").Then([&] {
      EXPECT_EQ(rig.Text(1, 5, 8), "║ Mag  ║");
      EXPECT_EQ(rig.Text(30, 1, 7), c.graphKept ? "A GRAPH" : "       ");
      if (c.graphKept) {
        EXPECT_GT(rig.LitRightOfTheBox(), 100);
      } else {
        EXPECT_EQ(rig.LitRightOfTheBox(), 0);
      }
    });
    rig.keys.Type("q");
    graph::RunPick(*rig.graph, kLines,
                   graph::PickBoxPlace{4, 1, 79, c.back, graph::PickPause::KeyAfterGraph},
                   [&](char key) {
                     drawn += key;
                     DrawGraph(*rig.graph);
                   });
    EXPECT_EQ(drawn, "M");
    rig.keys.Finish(rig.machine->Windows().Compose());
  }
}

// Without a pause the box is back over the graph as soon as it is drawn, and
// the next letter draws the next graph.
TEST(Pick, WithoutAPauseTheNextLetterDrawsTheNextGraph) {
  PickRig rig;
  std::string drawn;
  rig.keys.Type("m").Then([&] {
    EXPECT_EQ(rig.Text(30, 1, 7), "A GRAPH");
    EXPECT_EQ(rig.Text(1, 5, 8), "║ Mag  ║");
  });
  rig.keys.Type("m").Then([&] { EXPECT_EQ(drawn, "MM"); });
  rig.keys.Type("q");
  graph::RunPick(
      *rig.graph, kLines,
      graph::PickBoxPlace{4, 1, 79, graph::PickReturn::OverGraph, graph::PickPause::None},
      [&](char key) {
        drawn += key;
        DrawGraph(*rig.graph);
      });
  EXPECT_EQ(drawn, "MM");
  rig.keys.Finish(rig.machine->Windows().Compose());
}

}  // namespace
