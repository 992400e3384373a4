#include "box/driver_window.h"

#include <algorithm>
#include <string>

#include "tui/data_window.h"
#include "tui/templates.h"

namespace box {

// The lines are stored padded to their topic's width.
// clang-format off
constinit const std::array<tui::Topic, 9> kDriverTopics{{
    {50, {"Driver  make,  model  etc.   Optional,  for   your",
          "information only.                                 "}, 2},
    {26, {"Driver resonant frequency."}, 1},
    {49, {"Driver equivalent volume compliance.             ",
          "(Cubic feet) X 28.32 or (cubic inches) X 0.001639",
          "= liters.                                        "}, 3},
    {37, {"It is important to have a good value.",
          "If only Qt is known, see Qms Help    ",
          "on how to get working values.        "}, 3},
    {36, {"If only Qt is known, take Qms = 3   ",
          "and then use Qes = QmsQts/(Qms-Qts)."}, 2},
    {37, {"Use driver impedance if Re not known."}, 1},
    {41, {"If unknown, take piston radius as        ",
          "r = (cone radius+one half surround width)",
          "-- then SD = πr².                        "}, 3},
    {30, {"Thermal power rating in watts."}, 1},
    {47, {"One-way linear excursion capability.  Usually  ",
          "between 2 and 8 mm.  InchesX25.4 = millimeters."}, 2},
}};
// clang-format on

namespace {

constexpr int kIdMaxLength = static_cast<int>(core::kDriverIdMaxText);
constexpr int kValueWidth = 5;

// The eight reals in field order after the ID (field i + 1 on window row
// i + 2), with their decimals; all are 5 wide at column 6.
struct RealField {
  double core::DriverData::*value;
  uint16_t decimals;
};
constexpr std::array<RealField, 8> kRealFields{{
    {&core::DriverData::fS, 1},
    {&core::DriverData::VAS, 1},
    {&core::DriverData::QES, 3},
    {&core::DriverData::QMS, 3},
    {&core::DriverData::RE, 2},
    {&core::DriverData::SD, 1},
    {&core::DriverData::PE, 1},
    {&core::DriverData::xmax, 2},
}};
constexpr uint16_t kIdColumn = 4;
constexpr uint16_t kRealColumn = 6;

constexpr std::array<std::string_view, 9> kDriverLabels{
    "ID:",
    " fS =        Hz",
    "VAS =        l",
    "QES =",
    "QMS =",
    " RE =        Ω",
    " SD =        cm²",
    " PE =        W",
    "xmx =        mm",
};
constexpr std::array<std::string_view, 3> kBox1Labels{"CMS =        mm/N", "MMS =        g",
                                                      "RMS =        kg/s"};
constexpr std::array<std::string_view, 3> kBox2Labels{"Bl  =        Tm", "Sns =        dB",
                                                      "QTS =          "};
constexpr int kBoxValueColumn = 7;

constexpr platform::WindowTemplate kDriverTemplate = tui::GreyOnBlue(1, 3, 18, 13);

void WriteLabels(tui::Ui& ui, std::span<const std::string_view> labels) {
  auto& win = ui.Win();
  for (size_t i = 0; i < labels.size(); ++i) {
    win.GotoXY(1, static_cast<int>(i) + 1);
    win.Write(labels[i]);
  }
}

void WriteValueAt(tui::Ui& ui, int row, double value, int decimals, int width) {
  ui.Win().GotoXY(kBoxValueColumn, row);
  tui::WriteReal(ui, value, decimals, width);
}

// The ID as it stands in the window: padded with blanks to the field's length
// so a shorter ID clears the one before.
std::string IdFieldText(const core::DriverData& d) {
  std::string text = core::DriverIdText(d);
  if (text.size() < core::kDriverIdMaxText) text.resize(core::kDriverIdMaxText, ' ');
  return text;
}

}  // namespace

tui::WindowId OpenDriverWindow(tui::Ui& ui) {
  const tui::WindowId w = ui.OpenWindow(kDriverTemplate);
  tui::OutputGuard out(ui, w);
  WriteLabels(ui, kDriverLabels);
  return w;
}

std::pair<tui::WindowId, tui::WindowId> OpenDriverBoxes(tui::Ui& ui, int firstRow) {
  const auto row = static_cast<uint16_t>(firstRow < 0 ? 0 : firstRow);
  const auto lastRow = static_cast<uint16_t>(row + 2);
  const tui::WindowId box1 = ui.OpenWindow(tui::MiscArea(2, row, 20, lastRow));
  WriteLabels(ui, kBox1Labels);
  const tui::WindowId box2 = ui.OpenWindow(tui::MiscArea(21, row, 39, lastRow));
  WriteLabels(ui, kBox2Labels);
  return {box1, box2};
}

DriverPanel::DriverPanel(tui::Ui& ui, const DriverWindows& windows, const DriverPanelTexts& texts)
    : ui_(ui), windows_(windows), texts_(texts) {}

void DriverPanel::ShowDriverData(const core::DriverData& d, const core::AirConditions& air) {
  {
    tui::OutputGuard out(ui_, windows_.window);
    auto& win = ui_.Win();
    win.GotoXY(kIdColumn + 1, 1);
    win.WriteCp437(IdFieldText(d));
    for (size_t i = 0; i < kRealFields.size(); ++i) {
      win.GotoXY(kRealColumn + 1, static_cast<int>(i) + 2);
      tui::WriteReal(ui_, d.*kRealFields[i].value, kRealFields[i].decimals, kValueWidth);
    }
  }
  ComputeDriverDerived(d, air);
  ShowQTS(d.QES, d.QMS);
}

bool DriverPanel::EditDriverData(core::DriverData& d, const core::AirConditions& air) {
  std::array<tui::FieldDef, 9> fields;
  fields[0] = tui::FieldDef::Text(kIdColumn, 1, static_cast<uint16_t>(kIdMaxLength));
  fields[0].text = core::DriverIdText(d);
  for (size_t i = 0; i < kRealFields.size(); ++i) {
    tui::FieldDef& f = fields[i + 1];
    f = tui::FieldDef::Real(kRealColumn, static_cast<uint16_t>(i + 2), kRealFields[i].decimals,
                            kValueWidth);
    f.value = d.*kRealFields[i].value;
  }

  const bool changed = tui::RunDataWindowWithTopics(ui_, windows_.window, fields, false, false,
                                                    texts_.topics, texts_.helpX, texts_.helpY);
  if (!changed) return false;

  core::SetDriverId(d, fields[0].text);
  for (size_t i = 0; i < kRealFields.size(); ++i) d.*kRealFields[i].value = fields[i + 1].value;
  ComputeDriverDerived(d, air);
  ShowQTS(d.QES, d.QMS);
  return true;
}

void DriverPanel::ComputeDriverDerived(const core::DriverData& d, const core::AirConditions& air) {
  const double QTS = derived_.QTS;
  derived_ = core::ComputeDriverDerived(d, air);
  derived_.QTS = QTS;  // QTS belongs to ShowQTS
  {
    tui::OutputGuard out(ui_, windows_.box1);
    WriteValueAt(ui_, 1, derived_.CMS * 1000.0, 2, 5);
    WriteValueAt(ui_, 2, derived_.MMS * 1000.0, 1, 5);
    WriteValueAt(ui_, 3, derived_.RMS, 2, 5);
  }
  tui::OutputGuard out(ui_, windows_.box2);
  WriteValueAt(ui_, 1, derived_.Bl, 2, 5);
  WriteValueAt(ui_, 2, derived_.Sns, 1, 5);
}

void DriverPanel::ShowQTS(double QES, double QMS) {
  derived_.QTS = core::ComputeQTS(QES, QMS);
  tui::OutputGuard out(ui_, windows_.box2);
  WriteValueAt(ui_, 3, derived_.QTS, 4, 6);
}

}  // namespace box
