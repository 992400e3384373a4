// The field-table record codec: every kind lands at its offset in its
// width, decoding gives back exactly what was encoded (NaN, infinities and
// the ID's bytes after its NUL included), a short record reads zeros, and
// the table's soundness check refuses gaps, overlaps and a wrong size.
#include "box/slot_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Checks a table that maps the members of a record to fixed byte offsets, using a record with
// every kind of field and the passive section in both its forms. Sample fills the record,
// kTable.Encode turns it into 158 bytes, and the tests either read those bytes directly or decode
// them and encode again. Comparing the second encoding with the first covers all the stored bits,
// which comparing members could not do because NaN is unequal to itself.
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
constexpr box::RecordTable<TestSlot, 158, 7> kTable{{{
    box::Driver(0, &TestSlot::driver),
    box::Byte(79, &TestSlot::kind),
    box::Real(80, &TestSlot::x),
    box::Word(88, &TestSlot::count),
    box::Eq(90, &TestSlot::eq),
    box::PassiveEq(116, &TestSlot::withRs, true),
    box::PassiveEq(141, &TestSlot::withoutRs, false),
}}};

// The finite reals that get stored are all different, so two swapped fields cannot pass unnoticed.
TestSlot Sample() {
  TestSlot s;
  core::SetDriverId(s.driver, "Woofer 12");
  // "Woofer 12" takes bytes 0 to 8 and its NUL byte 9, so a codec that copied the ID as a string
  // would lose this one.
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
  // The two bytes differ, so the order in which they are stored can be seen.
  s.count = 0xBEEF;
  s.eq = {3, 18.5, 22.0, 0.7};
  s.withRs = {2, 0.0015, 0.00022, 0.4};
  // Type 9 must be kept as it is, with no range check. The last value, Rs, has no place in this
  // section, which holds 1 + 8 + 8 = 17 bytes.
  s.withoutRs = {9, 0.002, 0.00033, 123.0};
  return s;
}

// Builds the value from the highest byte down, so the byte at the offset ends up lowest. This
// reads little-endian on any host and does not rely on the codec under test.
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
  // The offsets follow from the widths: the ID takes 15 bytes and eight reals follow, 15 + 64 =
  // 79. The equalizer's reals start after its two-byte order, at 90 + 2 = 92, and the passive ones
  // after a one-byte type, at 116 + 1 = 117.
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
  // This is xmax, kept out of the list above because NaN would fail an equality check.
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
  // Starts from filled members, so a zero found later was written by Decode and is not just a
  // default.
  TestSlot d = Sample();
  kTable.Decode(std::span<const uint8_t>(b.data(), 100), d);  // ends inside the equalizer
  EXPECT_EQ(d.count, 0xBEEF);
  EXPECT_EQ(d.eq.EqOrder, 3);
  EXPECT_EQ(d.eq.Cr2, 0.0);  // bytes 100 to 107 are missing
  EXPECT_EQ(d.withRs.PassiveType, 0);
  EXPECT_EQ(d.withoutRs.C, 0.0);

  std::vector<uint8_t> longer(b.begin(), b.end());
  // The 42 extra bytes are 0xFF, so they would show up if any of them were read.
  longer.resize(200, 0xFF);
  TestSlot e;
  kTable.Decode(longer, e);
  EXPECT_EQ(kTable.Encode(e), b);
}

TEST(SlotRecord, SoundnessCheckRefusesGapsOverlapsAndWrongSizes) {
  using F = box::SlotField<TestSlot>;
  // 1 + 8 + 2 = 11 bytes with nothing between the fields, which is why the same table is refused
  // for a size of 12.
  constexpr std::array<F, 3> good{box::Byte(0, &TestSlot::kind), box::Real(1, &TestSlot::x),
                                  box::Word(9, &TestSlot::count)};
  // Byte 1 belongs to no field. The last field ends at 12, the size passed below, so the gap is
  // the only fault.
  constexpr std::array<F, 3> gap{box::Byte(0, &TestSlot::kind), box::Real(2, &TestSlot::x),
                                 box::Word(10, &TestSlot::count)};
  // The real covers bytes 1 to 8 and the word starts at 8. The end, 10, again matches the size
  // passed, which leaves only the shared byte to refuse.
  constexpr std::array<F, 3> overlap{box::Byte(0, &TestSlot::kind), box::Real(1, &TestSlot::x),
                                     box::Word(8, &TestSlot::count)};
  constexpr std::array<F, 2> noMember{box::Byte(0, &TestSlot::kind), F{.offset = 1}};
  // These checks run at compile time, so a table that breaks the rules can stop the build before
  // any record is written.
  static_assert(box::IsSoundRecordTable<TestSlot>(good, 11));
  static_assert(!box::IsSoundRecordTable<TestSlot>(good, 12));
  static_assert(!box::IsSoundRecordTable<TestSlot>(gap, 12));
  static_assert(!box::IsSoundRecordTable<TestSlot>(overlap, 10));
  static_assert(!box::IsSoundRecordTable<TestSlot>(noMember, 9));
  static_assert(box::FieldSize(box::FieldKind::Driver) == 79);
  static_assert(box::FieldSize(box::FieldKind::Eq) == 26);
  EXPECT_EQ(kTable.Fields().size(), 7u);
}

}  // namespace
