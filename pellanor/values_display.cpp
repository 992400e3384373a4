// The three values windows of the CROSSOVER DESIGN screen.
#include <array>
#include <string>
#include <string_view>

#include "pellanor/program.h"
#include "tui/data_window.h"

namespace pellanor {

namespace {

using CV = ComponentValues;

// One line of the low-pass or high-pass window: `index` picks the element in ComponentValues::v,
// and `scale` brings it from henries or farads to the unit shown, so 0.0012 H times 1e3 reads as
// 1.2 mH.
struct ValueLine {
  std::string_view label;
  int index;
  double scale;  // to mH or µF
  std::string_view unit;
};

constexpr std::array<ValueLine, 4> kLowpassLines{{
    {" L1 = ", CV::kLpL1, 1e3, " mH"},
    {" C1 = ", CV::kLpC1, 1e6, " µF"},
    {" L2 = ", CV::kLpL2, 1e3, " mH"},
    {" C2 = ", CV::kLpC2, 1e6, " µF"},
}};
constexpr std::array<ValueLine, 4> kHighpassLines{{
    {" C1 = ", CV::kHpC1, 1e6, " µF"},
    {" L1 = ", CV::kHpL1, 1e3, " mH"},
    {" C2 = ", CV::kHpC2, 1e6, " µF"},
    {" L2 = ", CV::kHpL2, 1e3, " mH"},
}};

}  // namespace

void Program::ShowLowpassValues(int order, const ComponentValues& values) {
  auto& win = ui_.Win();
  win.SetCurrent(lpValues_);
  win.Clear();
  // Order counts from 0, so order 1 shows two elements, L1 and C1. The break goes before each line
  // but the first, so none follows the last value.
  for (int i = 0; i <= order && i < 4; ++i) {
    if (i > 0) win.WriteLn();
    const ValueLine& l = kLowpassLines[static_cast<size_t>(i)];
    win.Write(l.label);
    tui::WriteReal(ui_, values.v[static_cast<size_t>(l.index)] * l.scale, 4, 8);
    win.Write(l.unit);
  }
}

void Program::ShowHighpassValues(int order, const ComponentValues& values) {
  auto& win = ui_.Win();
  win.SetCurrent(hpValues_);
  win.Clear();
  for (int i = 0; i <= order && i < 4; ++i) {
    if (i > 0) win.WriteLn();
    const ValueLine& l = kHighpassLines[static_cast<size_t>(i)];
    win.Write(l.label);
    tui::WriteReal(ui_, values.v[static_cast<size_t>(l.index)] * l.scale, 4, 8);
    win.Write(l.unit);
  }
}

void Program::ShowBandpassValues(int order, uint8_t bpType, const ComponentValues& values) {
  static constexpr std::array<std::string_view, 4> kL{"L1 = ", "L2 = ", "L3 = ", "L4 = "};
  static constexpr std::array<std::string_view, 4> kC{
      "   C1 = ", "   C2 = ", "   C3 = ", "   C4 = "};
  auto& win = ui_.Win();
  win.SetCurrent(bpValues_);
  win.Clear();
  // All four lines are ended, used or not, so the Ra and gain line falls on the fifth. Order 1
  // writes L1/C1 and L2/C2, then two empty lines. i counts from 1 to suit BpL and BpC, so the
  // label tables take i - 1.
  for (int i = 1; i <= 4; ++i) {
    if (i <= order + 1) {
      win.Write(kL[static_cast<size_t>(i - 1)]);
      tui::WriteReal(ui_, values.BpL(i) * 1e3, 4, 6);
      win.Write(" mH");
      win.Write(kC[static_cast<size_t>(i - 1)]);
      tui::WriteReal(ui_, values.BpC(i) * 1e6, 4, 7);
      win.Write(" µF");
    }
    win.WriteLn();
  }
  const double ra = values.v[CV::kBpRa];
  const double gain = values.v[CV::kBpGainDb];
  if (bpType == kTrnsR || bpType == kCscDR) {
    win.Write("Ra = ");
    tui::WriteReal(ui_, ra, 2, 3);
    win.Write(" Ω");
    // Both texts are 15 characters long, which keeps the gain in the same column when Ra becomes
    // 0.
    win.Write(ra == 0 ? "   Gain error: " : "     Gain cut: ");
  } else {
    win.Write("       Gain error: ");
  }
  tui::WriteReal(ui_, gain, 2, 4);
  win.Write(" dB");
}

// A three-way alignment that the spacing fH/fL cannot serve (reached by a
// change of type, order or polarity): no numbers, a notice instead.
void Program::ShowUnbuildable() {
  // The side windows are emptied as well, so no numbers of the previous design stay beside the
  // notice.
  auto& win = ui_.Win();
  for (platform::WindowId w : {lpValues_, hpValues_}) {
    win.SetCurrent(w);
    win.Clear();
  }
  win.SetCurrent(bpValues_);
  win.Clear();
  for (size_t i = 0; i < kUnbuildableNotice.size(); ++i)
    win.WriteAt(1, static_cast<int>(i) + 2, "  " + std::string(kUnbuildableNotice[i]));
}

// Designs the sections and shows the result. The coefficients come first, as all the sections are
// designed from them. buildable_ is a member, so the verdict outlasts the call; when it is false
// the notice replaces the numbers on screen, yet the values are still returned.
ComponentValues Program::ComputeComponentValues(const CrossoverSetup& setup) {
  auto& win = ui_.Win();
  const AllPoleCoefficients c = ComputeCoefficients(setup);
  ComponentValues values;
  DesignLowpass(setup, c, values);
  buildable_ = Buildable(setup);
  if (setup.ThreeWay()) {
    win.SetTitle(bpValues_, setup.Cascade() ? "Cascade Bandpass" : "Transformation Bandpass",
                 platform::TitlePlace::UpperCentre);
    DesignBandpass(setup, c, values);
  } else {
    // ShowBandpassValues does not run for a two-way design, so the title and contents of an
    // earlier three-way design are removed here.
    win.SetCurrent(bpValues_);
    win.SetTitle(bpValues_, "", platform::TitlePlace::UpperCentre);
    win.Clear();
  }
  DesignHighpass(setup, c, values);
  if (!buildable_) {
    ShowUnbuildable();
    return values;
  }
  ShowLowpassValues(setup.Order, values);
  if (setup.ThreeWay()) ShowBandpassValues(setup.Order, setup.BpType, values);
  ShowHighpassValues(setup.Order, values);
  return values;
}

}  // namespace pellanor
