// The crossover-points, loads and peaK windows: their rows, fields and the
// limits applied to accepted values.
#include <array>
#include <span>
#include <vector>

#include "pellanor/program.h"
#include "tui/data_window.h"

namespace pellanor {

namespace {

tui::FieldDef Field(uint16_t column, uint16_t row, uint16_t decimals, uint16_t width) {
  return tui::FieldDef::Real(column, row, decimals, width);
}

// Frequencies: field 1 is fX (two-way) or fL, field 2 fH.
std::vector<tui::FieldDef> FrequencyFields(const CrossoverSetup& s) {
  if (!s.ThreeWay()) {
    std::vector<tui::FieldDef> f{Field(5, 1, 1, 6)};
    f[0].value = s.fX;
    return f;
  }
  std::vector<tui::FieldDef> f{Field(5, 1, 1, 6), Field(5, 2, 1, 6)};
  f[0].value = s.fL;
  f[1].value = s.fH;
  return f;
}

// Loads: Rw, Rt (two-way) or Rw, Rm, Rt.
std::vector<tui::FieldDef> LoadFields(const CrossoverSetup& s) {
  std::vector<tui::FieldDef> f;
  f.push_back(Field(5, 1, 2, 4));
  f.back().value = s.Rw;
  if (s.ThreeWay()) {
    f.push_back(Field(5, 2, 2, 4));
    f.back().value = s.Rm;
  }
  f.push_back(Field(5, s.ThreeWay() ? 3 : 2, 2, 4));
  f.back().value = s.Rt;
  return f;
}

// The comparisons are written so that NaN fails them.
bool ValidFrequency(double f) {
  return f > 20 && f < 20000;
}
bool ValidLoad(double r) {
  return r > 0;
}

// Moves a window of values to its corners (its rows follow the number of
// ways), clears it and writes each field's label, value and unit.
struct Corners {
  int x1, y1, x2, y2;
};
void ShowValueWindow(tui::Ui& ui, platform::WindowId window, const Corners& c,
                     std::span<const tui::FieldDef> fields,
                     std::span<const std::string_view> labels, std::string_view unit) {
  auto& win = ui.Win();
  win.Move(window, c.x1, c.y1, c.x2, c.y2);
  win.SetCurrent(window);
  win.Clear();
  for (size_t i = 0; i < fields.size() && i < labels.size(); ++i) {
    win.GotoXY(1, fields[i].row);
    win.Write(labels[i]);
    tui::WriteReal(ui, fields[i].value, fields[i].decimals, fields[i].width);
    win.Write(unit);
  }
}

}  // namespace

void Program::ShowCrossoverPoints(const CrossoverSetup& setup) {
  static constexpr std::array<std::string_view, 2> kTwo{"fX = ", ""};
  static constexpr std::array<std::string_view, 2> kThree{"fL = ", "fH = "};
  ShowValueWindow(ui_, xoWin_, {25, 4, 41, setup.ThreeWay() ? 7 : 6}, FrequencyFields(setup),
                  setup.ThreeWay() ? std::span<const std::string_view>(kThree) : kTwo, " Hz");
}

void Program::ShowLoads(const CrossoverSetup& setup) {
  static constexpr std::array<std::string_view, 2> kTwo{"Rw = ", "Rt = "};
  static constexpr std::array<std::string_view, 3> kThree{"Rw = ", "Rm = ", "Rt = "};
  ShowValueWindow(ui_, loadsWin_, {42, 4, 55, setup.ThreeWay() ? 8 : 7}, LoadFields(setup),
                  setup.ThreeWay() ? std::span<const std::string_view>(kThree) : kTwo, " Ω");
}

void Program::EditCrossoverPoints(CrossoverSetup& setup) {
  for (;;) {
    auto fields = FrequencyFields(setup);
    if (!tui::RunDataWindow(ui_, xoWin_, fields, false, false)) return;
    CrossoverSetup next = setup;
    bool valid;
    if (setup.ThreeWay()) {
      next.fL = fields[0].value;
      next.fH = fields[1].value;
      valid = next.fL > 20 && next.fL < next.fH && next.fH < 20000;
      // A spacing the chosen alignment cannot be built for is refused the
      // same way as a value out of range.
      valid = valid && Buildable(next);
    } else {
      next.fX = fields[0].value;
      valid = ValidFrequency(next.fX);
    }
    if (valid) {
      setup = next;
      return;
    }
  }
}

void Program::EditLoads(CrossoverSetup& setup) {
  for (;;) {
    auto fields = LoadFields(setup);
    if (!tui::RunDataWindow(ui_, loadsWin_, fields, false, false)) return;
    bool valid = true;
    for (const auto& f : fields) valid = valid && ValidLoad(f.value);
    if (valid) {
      setup.Rw = fields[0].value;
      if (setup.ThreeWay()) setup.Rm = fields[1].value;
      setup.Rt = fields.back().value;
      return;
    }
  }
}

void Program::EditPeak(CrossoverSetup& setup) {
  for (;;) {
    std::array<tui::FieldDef, 1> fields{Field(0, 1, 4, 5)};
    fields[0].value = setup.Peak;
    if (!tui::RunDataWindow(ui_, peakWin_, fields, false, false)) return;
    const double p = fields[0].value;
    if (p >= 0 && p <= 3.0103) {
      setup.Peak = p;
      return;
    }
  }
}

}  // namespace pellanor
