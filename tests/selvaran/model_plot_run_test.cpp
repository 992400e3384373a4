// The plot command run key by key on the headless machine: the Watts prompt
// offers the smallest rating, the PICK box shows the lines of the chosen
// systems' types, a letter draws its graph, Q returns to the text screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "box/derived.h"
#include "core/driver.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "selvaran/model.h"
#include "selvaran/plots.h"
#include "tests/support/step_backend.h"
#include "tui/templates.h"

namespace selvaran {
namespace {

using platform::keys::Enter;

SystemSlot Loaded(SystemSlot s, const core::AirConditions& air) {
  box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
  RecomputeElements(s, air);
  return s;
}

// The prompt where this program shows it.
const box::WattsDef kWatts{
    .window = tui::Framed(52, 9, 73, 11, tui::kGrey, tui::kRed, platform::kDoubleFrame, true)};

class PlotRun : public ::testing::Test {
 protected:
  testing_support::StepBackend keys;
  platform::Machine machine{keys, {}};
  tui::Ui ui{machine};
  graph::Graph g{ui};
  core::AirConditions air = core::DefaultAir();
  std::array<SystemSlot, 4> slots{};

  void SetUp() override {
    for (SystemSlot& s : slots) s = Loaded(DefaultSystem(), air);
  }

  // Graphics text of the whole screen, row by row (1-based rows).
  std::vector<std::string> GraphicsRows() const {
    const platform::Framebuffer& fb = machine.Graphics();
    std::vector<std::string> rows(1);
    for (int r = 0; r < fb.TextRows(); ++r) {
      std::string line;
      for (int c = 0; c < fb.TextCols(); ++c) {
        const uint8_t ch = fb.TextAt(c, r).ch;
        line += ch == 0 ? std::string(" ") : platform::Cp437ToUtf8(ch);
      }
      rows.push_back(line);
    }
    return rows;
  }
  // The Watts prompt's row holds the label and `watts` in its field.
  bool Offers(const std::string& watts) const {
    const std::string row = TextRow(10);
    const size_t label = row.find("Watts Input = ");
    return label != std::string::npos && row.find(" " + watts + "║", label) != std::string::npos;
  }
  bool GraphicsShows(const std::string& text) const {
    for (const std::string& row : GraphicsRows())
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  std::string TextRow(int row) const {
    std::string line;
    const platform::Screen s = machine.Windows().Compose();
    for (int c = 0; c < 80; ++c) line += platform::Cp437ToUtf8(s.At(c, row).ch);
    return line;
  }
};

TEST_F(PlotRun, DefaultSystemAlone) {
  keys.Then([&] { EXPECT_TRUE(Offers("80.0")) << TextRow(10); })
      .Push(Enter)
      .Then([&] {
        ASSERT_TRUE(machine.InGraphicsMode());
        const auto rows = GraphicsRows();
        const std::vector<std::string> want = {"╔═══>PICK<═══╗", "║    Mag     ║", "║   Phase    ║",
                                               "║   vc mAg   ║", "║   vc pHs   ║", "║    Spl     ║",
                                               "║   Dr exc   ║", "║rear pR exc ║", "║Frnt vn vel ║",
                                               "║    Quit    ║", "╚════════════╝"};
        for (size_t i = 0; i < want.size(); ++i)
          EXPECT_EQ(rows[4 + i].substr(0, 14 * 3 - 0).find(want[i]), 0u) << i;
      })
      .Type("x")  // not one of the ten letters: ignored
      .Type("m")
      .Then([&] {
        EXPECT_TRUE(GraphicsShows("System A: MAGNITUDE RESPONSE"));
        EXPECT_TRUE(GraphicsShows("Both"));
        // The box is back over the graph at once: the next letter draws the next graph.
        EXPECT_EQ(GraphicsRows()[4].find("╔═══>PICK<═══╗"), 0u);
      })
      .Type(" ")  // not one of the ten letters: ignored
      .Type("F")
      .Then([&] { EXPECT_TRUE(GraphicsShows("System A: FRONT VENT AIR SPEED @ 80.0 W")); })
      .Type(" ")
      .Type("q");
  box::PlotSystems<Program>(ui, g, kWatts, nullptr, 1, slots, air);
  keys.Finish(machine.Windows().Compose());
  EXPECT_FALSE(machine.InGraphicsMode());
}

TEST_F(PlotRun, TwoSystemsOfferTheSmallerRating) {
  // A: PR rear, 80 W, 6 ohms; B: closed rear, 50 W, 8 ohms.
  slots[1].RearType = 2;
  slots[1].driver.PE = 50.0;
  slots[1].driver.RE = 8.0;
  slots[1] = Loaded(slots[1], air);
  keys.Then([&] { EXPECT_TRUE(Offers("50.0")) << TextRow(10); })
      .Push(Enter)
      .Then([&] {
        const auto rows = GraphicsRows();
        EXPECT_EQ(rows[11].find("║Frnt vn vel ║"), 0u);  // no rear line
        EXPECT_EQ(rows[12].find("║    Quit    ║"), 0u);
      })
      .Type("r")  // works without its line: the stored values
      .Then([&] { EXPECT_TRUE(GraphicsShows("PR EXCURSION @ 50.0 W")); })
      .Type(" ")
      .Type("Q");
  box::PlotSystems<Program>(ui, g, kWatts, nullptr, 3, slots, air);
  keys.Finish(machine.Windows().Compose());
  EXPECT_FALSE(machine.InGraphicsMode());
}

}  // namespace
}  // namespace selvaran
