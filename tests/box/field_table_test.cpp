// The field table's record: every kind lands at its offset in its width
// (the shared sections lifted into the record), decoding gives back exactly
// what was encoded (NaN, infinities and the ID's bytes after its NUL
// included), a short record reads zeros, and the table's check refuses rows
// that leave a gap, a row without its member and a name given twice. Then
// what the data windows take from the rows: which rows a window shows, in
// what order, their values through the factor, and rows with a rule stored
// after the others.
#include "box/field_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/export_values.h"
#include "box/field_window.h"
#include "box/passive_eq_windows.h"

namespace {

struct TestSlot {
  core::DriverData driver;
  uint8_t kind = 0;
  double x = 0.0;
  uint16_t count = 0;
  core::EqualizerData eq;
  core::PassiveEqData withRs;
  core::PassiveEqData withoutRs;
};

// 79 + 1 + 8 + 2 + 26 + 25 + 17 = 158
using T = TestSlot;
constexpr auto kTable = box::MakeFieldTable<T, 158>(box::Join(
    box::Section<&T::driver, box::kDriverFields>(),
    std::array{box::Chosen<&T::kind>("kind", "", 0, 255),
               box::Entered<&T::x>("x", "mm", box::kFirstOwnWindow, 3, 2, 2, 6, 1000.0),
               box::Derived<&T::count>("count")},
    box::Section<&T::eq, box::kEqFields>(), box::Section<&T::withRs, box::kPassiveFields>(),
    std::array{box::Derived<&T::withRs, &core::PassiveEqData::Rs>("Rs")},
    // The same section a second time needs names of its own.
    std::array{box::Chosen<&T::withoutRs, &core::PassiveEqData::PassiveType>("type2", "", 0, 3),
               box::Derived<&T::withoutRs, &core::PassiveEqData::L>("L2"),
               box::Derived<&T::withoutRs, &core::PassiveEqData::C>("C2")}));

TestSlot Sample() {
  TestSlot s;
  core::SetDriverId(s.driver, "Woofer 12");
  s.driver.ID[13] = 'z';  // a byte after the NUL is kept as stored
  s.driver.RE = 6.5;
  s.driver.fS = 31.25;
  s.driver.VAS = 80.0;
  s.driver.QES = 0.33;
  s.driver.QMS = 4.1;
  s.driver.SD = 510.0;
  s.driver.PE = 150.0;
  s.driver.xmax = std::numeric_limits<double>::quiet_NaN();
  s.kind = 0xA5;
  s.x = -std::numeric_limits<double>::infinity();
  s.count = 0xBEEF;
  s.eq = {3, 18.5, 22.0, 0.7};
  s.withRs = {2, 0.0015, 0.00022, 0.4};
  s.withoutRs = {9, 0.002, 0.00033, 123.0};
  return s;
}

double RealAt(const std::array<uint8_t, 158>& b, size_t offset) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[offset + static_cast<size_t>(i)];
  return std::bit_cast<double>(bits);
}

TEST(SlotRecord, EveryKindSitsAtItsOffsetLittleEndian) {
  const TestSlot s = Sample();
  const auto b = kTable.Encode(s);
  EXPECT_EQ(std::memcmp(b.data(), s.driver.ID.data(), core::kDriverIdBytes), 0);
  EXPECT_EQ(b[13], 'z');
  struct Real {
    const char* name;
    size_t offset;
    double value;
  };
  const Real reals[] = {
      {"RE", 15, 6.5},    {"fS", 23, 31.25},       {"VAS", 31, 80.0},         {"QES", 39, 0.33},
      {"QMS", 47, 4.1},   {"SD", 55, 510.0},       {"PE", 63, 150.0},         {"Cr1", 92, 18.5},
      {"Cr2", 100, 22.0}, {"Dmp", 108, 0.7},       {"L", 117, 0.0015},        {"C", 125, 0.00022},
      {"Rs", 133, 0.4},   {"L no Rs", 142, 0.002}, {"C no Rs", 150, 0.00033},
  };
  for (const Real& r : reals) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(RealAt(b, r.offset), r.value);
  }
  EXPECT_TRUE(std::isnan(RealAt(b, 71)));
  EXPECT_EQ(RealAt(b, 80), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(b[79], 0xA5);
  EXPECT_EQ(b[88], 0xEF);
  EXPECT_EQ(b[89], 0xBE);
  EXPECT_EQ(b[90], 3);
  EXPECT_EQ(b[91], 0);
  EXPECT_EQ(b[116], 2);
  EXPECT_EQ(b[141], 9);
}

TEST(SlotRecord, DecodeGivesBackEveryBitAndOnlyTheTablesFields) {
  const TestSlot s = Sample();
  const auto b = kTable.Encode(s);
  TestSlot d;
  d.withoutRs.Rs = 7.0;  // outside the 17-byte section: left alone
  kTable.Decode(b, d);
  EXPECT_EQ(d.driver.ID, s.driver.ID);
  EXPECT_TRUE(std::isnan(d.driver.xmax));
  EXPECT_EQ(d.x, s.x);
  EXPECT_EQ(d.count, s.count);
  EXPECT_EQ(d.withoutRs.Rs, 7.0);
  EXPECT_EQ(kTable.Encode(d), b);
}

TEST(SlotRecord, ShortInputReadsZerosAndLongInputIsCut) {
  const auto b = kTable.Encode(Sample());
  TestSlot d = Sample();
  kTable.Decode(std::span<const uint8_t>(b.data(), 100), d);  // ends inside the equalizer
  EXPECT_EQ(d.count, 0xBEEF);
  EXPECT_EQ(d.eq.EqOrder, 3);
  EXPECT_EQ(d.eq.Cr2, 0.0);  // bytes 100 to 107 are missing
  EXPECT_EQ(d.withRs.PassiveType, 0);
  EXPECT_EQ(d.withoutRs.C, 0.0);

  std::vector<uint8_t> longer(b.begin(), b.end());
  longer.resize(200, 0xFF);
  TestSlot e;
  kTable.Decode(longer, e);
  EXPECT_EQ(kTable.Encode(e), b);
}

TEST(SlotRecord, CheckRefusesGapsRowsWithoutMembersAndNamesGivenTwice) {
  using F = box::Field<TestSlot>;
  constexpr std::array<F, 3> good{box::Chosen<&T::kind>("kind", "", 0, 1), box::Derived<&T::x>("x"),
                                  box::Derived<&T::count>("count")};
  constexpr std::array<F, 2> missing{box::Chosen<&T::kind>("kind", "", 0, 1),
                                     box::Derived<&T::count>("count")};
  constexpr std::array<F, 3> noMember{box::Chosen<&T::kind>("kind", "", 0, 1),
                                      [] {
                                        F f;
                                        f.name = "x";
                                        return f;
                                      }(),
                                      box::Derived<&T::count>("count")};
  constexpr std::array<F, 3> twice{box::Chosen<&T::kind>("kind", "", 0, 1),
                                   box::Derived<&T::x>("kind"), box::Derived<&T::count>("count")};
  constexpr std::array<F, 3> noFormat{box::Chosen<&T::kind>("kind", "", 0, 1),
                                      box::Entered<&T::x>("x", "", 1, 1, 1, 0, 0),
                                      box::Derived<&T::count>("count")};
  using box::TableFault;
  static_assert(box::FaultOf<TestSlot>(good, 11) == TableFault::None);
  static_assert(box::FaultOf<TestSlot>(good, 12) == TableFault::Gap);
  static_assert(box::FaultOf<TestSlot>(missing, 11) == TableFault::Gap);
  static_assert(box::FaultOf<TestSlot>(noMember, 11) == TableFault::NoMember);
  static_assert(box::FaultOf<TestSlot>(twice, 11) == TableFault::NameTwice);
  static_assert(box::FaultOf<TestSlot>(noFormat, 11) == TableFault::NoFormat);
  static_assert(box::FieldBytes(box::FieldKind::Id) == 15);
  static_assert(kTable.Offset("kind") == 79 && kTable.Offset("Dmp") == 108 &&
                kTable.Offset("C2") == 150);
  EXPECT_EQ(kTable.OffsetOf("nothing"), 158u);
  EXPECT_EQ(kTable.Rows().size(), 23u);
  EXPECT_EQ(kTable.OffsetAt(23), 158u);
}

// A window's rows: those that show for the slot, in row order, each value
// shown through its factor and stored back divided by it.
TEST(FieldWindow, RowsOfAWindowInRowOrderThroughTheirFactors) {
  TestSlot s = Sample();
  const core::AirConditions air = core::DefaultAir();
  const auto driverRows = box::RowsIn<TestSlot>(kTable.Rows(), box::kDriverWindow, s);
  ASSERT_EQ(driverRows.size(), 9u);
  const char* order[] = {"ID", "fS", "VAS", "QES", "QMS", "RE", "SD", "PE", "xmax"};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(driverRows[i]->name, order[i]);

  // The equalizer's order decides which of its data rows show.
  const auto names = [&](const TestSlot& t, int window) {
    std::string out;
    for (const auto* f : box::RowsIn<TestSlot>(kTable.Rows(), window, t))
      out += std::string(f->name) + " ";
    return out;
  };
  struct Case {
    uint16_t order;
    const char* rows;
  };
  for (const Case& c : {Case{0, ""}, Case{1, "Cr1 "}, Case{2, "Cr2 Dmp "}, Case{3, "Cr1 Cr2 Dmp "},
                        Case{9, "Cr1 Cr2 Dmp "}}) {
    SCOPED_TRACE(c.order);
    s.eq.EqOrder = c.order;
    EXPECT_EQ(names(s, box::kEqDataWindow), c.rows);
  }

  const box::Field<TestSlot>& x = *box::RowsIn<TestSlot>(kTable.Rows(), box::kFirstOwnWindow, s)[0];
  s.x = 0.0123;
  EXPECT_EQ(box::Shown(x, s, air), 0.0123 * 1000.0);
  box::StoreShown(x, s, 45.6, air);
  EXPECT_EQ(s.x, 45.6 / 1000.0);
  const auto inputs = box::InputsOf<TestSlot>(kTable.Rows(), s, air);
  // Every entered value but the ID; derived ones (count, Rs) are no inputs.
  ASSERT_EQ(inputs.size(), 8u + 1 + 1 + 4 + 3 + 1);
  EXPECT_EQ(inputs[0].name, "RE");
  EXPECT_EQ(inputs[9].name, "x");
  EXPECT_EQ(inputs[9].unit, "mm");
  EXPECT_EQ(inputs[9].value, 45.6 / 1000.0 * 1000.0);
}

// Rows with a rule of their own are stored after the window's other fields,
// so a rule may use the values just entered.
struct Ruled {
  double a = 0.0, sum = 0.0;
};
void StoreSum(Ruled& r, double shown, const core::AirConditions&) {
  r.sum = shown + r.a;
}
TEST(FieldWindow, RulesAreStoredAfterThePlainFields) {
  constexpr std::array<box::Field<Ruled>, 2> rows{
      box::Entered<&Ruled::sum>("sum", "", 1, 1, 1, 1, 5).Rule(nullptr, &StoreSum),
      box::Entered<&Ruled::a>("a", "", 1, 1, 2, 1, 5)};
  Ruled r;
  const auto in = box::RowsIn<Ruled>(rows, 1, r);
  std::vector<tui::FieldDef> fields = box::FieldDefsOf<Ruled>(in, r, {});
  fields[0].value = 10.0;  // sum's field
  fields[1].value = 2.5;   // a's field, stored first
  box::StoreFields<Ruled>(in, fields, r, {});
  EXPECT_EQ(r.a, 2.5);
  EXPECT_EQ(r.sum, 12.5);
}

}  // namespace
