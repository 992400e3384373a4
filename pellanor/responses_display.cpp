// The Response item: plots picked from a PICK box on a graphics adapter, a
// table of values on an adapter without graphics.
#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "graph/pick.h"
#include "pellanor/measured_plot.h"
#include "pellanor/measured_response.h"
#include "pellanor/program.h"
#include "pellanor/response.h"
#include "pellanor/response_plot.h"
#include "tui/data_window.h"
#include "tui/help.h"
#include "tui/templates.h"

namespace pellanor {

namespace {

using platform::WindowTemplate;

constexpr WindowTemplate kCalculating = tui::Area(68, 4, 78, 4, 15, 4);
constexpr WindowTemplate kTableNotice = tui::Area(69, 7, 79, 8, 14, 12);
constexpr WindowTemplate kTableWindow = tui::Area(0, 0, 79, 24, 15, 2, true);

// What a Response-menu item lists in the table.
struct TableItem {
  int quantity;
  std::string_view title;
  std::string_view unit;
};

// ShowResponseTable indexes this array with the menu's result, so the order must follow the
// Response menu. It differs from ResponseQuantity, where the high-pass entries come before the
// band-pass ones, which is why each entry carries its own quantity.
constexpr std::array<TableItem, 10> kTableItems{{
    {kCombinedMag, " Combined Magnitude Response", "dB"},
    {kCombinedPhase, "   Combined Phase Response", "°"},
    {kCombinedPower, "   Combined Power Response", "dB"},
    {kInputImpedance, "       Input Impedance", "Ω"},
    {kLowMag, "    LP Magnitude Response", "dB"},
    {kLowPhase, "      LP Phase Response", "°"},
    {kBandMag, "    BP Magnitude Response", "dB"},
    {kBandPhase, "      BP Phase Response", "°"},
    {kHighMag, "    HP Mgnitude Response", "dB"},
    {kHighPhase, "      HP Phase Response", "°"},
}};
// With measured responses: the acoustic sum, after the ten quantities.
constexpr TableItem kAcousticItem{kQuantityCount, "    Acoustic Sum Response", "dB"};

}  // namespace

void Program::ShowResponses(const CrossoverSetup& setup, const ComponentValues& values) {
  if (!buildable_) {
    tui::ShowHelp(ui_, tui::HelpLines{"No responses: this design cannot be built."}, 20, 1, 9);
    return;
  }
  // Plotting needs both an adapter with a graphics mode and a graph geometry marked as graphics;
  // failing either, the same design is shown as a table.
  if (machine_.Adapter().HasGraphics() && graph_.Geometry().graphics) {
    PlotResponses(setup, values);
  } else {
    ShowResponseTable(setup, values);
  }
}

// Computes everything in text mode first, then switches to graphics and hands the finished plot to
// the PICK loop, so the network is not computed again for each key.
void Program::PlotResponses(const CrossoverSetup& setup, const ComponentValues& values) {
  ResponsePlot plot;
  {
    auto& win = ui_.Win();
    tui::OutputGuard out(ui_);
    const platform::WindowId notice = ui_.OpenWindow(kCalculating);
    win.Write("Calculating");
    // Shows the notice now, because no key is awaited until the computation is over.
    machine_.Present();
    plot = MakeResponsePlot(graph_, setup, values, drivers_);
    win.Close(notice);
  }

  graph_.SetFrequencyRange(kGraphFrequencyRange);
  // LeaveGraphics is called only after a successful EnterGraphics.
  if (!graph_.EnterGraphics()) return;
  const std::vector<graph::PickLine> lines = PickLinesFor(setup.ThreeWay(), plot.acoustic);
  graph::RunPick(
      graph_, lines,
      graph::PickBoxPlace{3, 1, 79, graph::PickReturn::Alone, graph::PickPause::KeyAfterGraph},
      [&](char key) {
        // A plot is saved only when the key drew a graph. The one-character name points at the
        // lambda's own parameter and so is valid just for this call.
        if (DrawPlotGraph(graph_, plot, key)) graph_.SavePlot(std::string_view(&key, 1));
      });
  graph_.LeaveGraphics();
}

void Program::ShowResponseTable(const CrossoverSetup& setup, const ComponentValues& values) {
  auto& win = ui_.Win();
  tui::OutputGuard out(ui_);
  const platform::WindowId saved = out.Saved();
  // The frequencies, the ten quantities and the acoustic sum, kept as
  // 32-bit reals.
  std::vector<std::array<float, kQuantityCount + 2>> table;
  const bool measuredLoads = MeasuredLoads(setup, drivers_);
  {
    const platform::WindowId notice = ui_.OpenWindow(kTableNotice);
    win.WriteAt(1, 1, "Calculating");
    win.WriteAt(1, 2, "response...");
    const platform::WindowId calc = ui_.OpenWindow(kCalculating);
    win.Write("Calculating");
    machine_.Present();
    MeasuredResponseSet measured;
    if (drivers_.Any()) {
      measured = ComputeMeasuredResponses(setup, values, drivers_,
                                          FrequencyGrid(kTableLowerFrequency, kResponsePoints));
    } else {
      // Without driver data sumLevel stays empty, so the loop below fills the acoustic column with
      // NaN.
      measured.network = ComputeResponses(setup, values, kTableLowerFrequency);
    }
    const ResponseSet& set = measured.network;
    for (size_t i = 0; i < set.value.size(); ++i) {
      std::array<float, kQuantityCount + 2> row{};
      // Column 0 holds the frequency, columns 1 to 10 the quantities shifted by one, and column 11
      // the acoustic sum.
      row[0] = static_cast<float>(set.frequency[i]);
      for (int q = 0; q < kQuantityCount; ++q) row[q + 1] = static_cast<float>(set.value[i][q]);
      row[kQuantityCount + 1] = i < measured.sumLevel.size()
                                    ? static_cast<float>(measured.sumLevel[i])
                                    : std::numeric_limits<float>::quiet_NaN();
      table.push_back(row);
    }
    // The acoustic sum needs every way's FRD.
    if (drivers_.AnyResponse()) {
      // The menu item follows the set just computed; when no driver has a response, its state is
      // left as it was.
      if (measured.complete)
        tui::EnableItem(ui_, responseMenu_, kResponseAcoustic);
      else
        tui::DisableItem(ui_, responseMenu_, kResponseAcoustic);
    }
    win.Close(calc);
    win.Close(notice);
  }
  const platform::WindowId tableWin = ui_.OpenWindow(kTableWindow);
  // The menu runs with the saved window current; the table window is made current only while an
  // item is written or cleared.
  win.SetCurrent(saved);

  for (;;) {
    const int c = tui::RunMenu(ui_, responseMenu_, true);
    if (c < 0) break;
    if (c == kResponseGrid || c == kResponseDb) {
      // The graphs always draw their grid and use the -18 to +6 dB scale
      // for magnitudes; the table is not affected by either setting.
      tui::ShowHelp(ui_,
                    tui::HelpLines{"Graphs always show the grid; magnitudes use the",
                                   "-18 to +6 dB scale. The table is not affected."},
                    14, 2, 9);
      continue;
    }
    // The acoustic item is exempt from the range check because it has its own constant outside the
    // array.
    if (c != kResponseAcoustic && c >= static_cast<int>(kTableItems.size())) continue;
    const TableItem& item =
        c == kResponseAcoustic ? kAcousticItem : kTableItems[static_cast<size_t>(c)];
    win.Raise(tableWin);
    win.SetCurrent(tableWin);
    win.GotoXY(1, 1);
    win.Write("                        ");
    win.Write(item.title);
    if (measuredLoads) win.Write(", measured loads");
    for (int col : {6, 34, 62}) win.WriteAt(col, 2, "Hz");
    for (int col : {16, 44, 72}) win.WriteAt(col, 2, item.unit);
    win.GotoXY(1, 4);
    const int points = static_cast<int>(table.size());
    // The points run down columns of 22: with 65 points, row 0 shows points 0, 22 and 44, and row
    // 21 only 21 and 43, since 65 is past the end.
    for (int r = 0; r < 22; ++r) {
      if (r > 0) win.WriteLn();
      for (int p = r; p < points; p += 22) {
        const auto& row = table[static_cast<size_t>(p)];
        tui::WriteReal(ui_, row[0], 0, 6);
        win.Write("    ");
        // The + 1 skips the frequency column: kLowMag is 4 and is read from column 5.
        tui::WriteReal(ui_, row[static_cast<size_t>(item.quantity) + 1], 4, 8);
        win.Write("        ");
      }
    }
    ui_.WaitKey();
    // The window is hidden before it is cleared, so the text does not vanish in view, and it must
    // be current for Clear to act on it. The next item then starts on a blank table.
    win.Hide(tableWin);
    win.SetCurrent(tableWin);
    win.Clear();
    win.SetCurrent(saved);
  }
  win.Close(tableWin);
}

}  // namespace pellanor
