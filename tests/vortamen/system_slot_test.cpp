// The 178-byte system record: the defaults' bytes at their offsets, exact
// round trips (damaged values included) and the clamped views of BoxType and
// EqOrder.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "vortamen/fields.h"

namespace vortamen {
namespace {

// Little-endian reads written out here so the record layout is checked
// without the record reader that produced it.
double RealAt(const std::array<uint8_t, kSlotSize>& b, size_t offset) {
  // The lowest byte comes first, so byte i moves up by 8·i bits; for 1.0 the last two bytes, F0
  // and 3F, give 0x3FF0000000000000. The cast must come before the shift, since shifting an int by
  // 32 or more is undefined.
  uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(b[offset + i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

// Low byte first: 02 01 reads as 0x0102, or 258.
uint16_t WordAt(const std::array<uint8_t, kSlotSize>& b, size_t offset) {
  return static_cast<uint16_t>(b[offset] | (b[offset + 1] << 8));
}

TEST(SystemSlot, DefaultBytesSitAtTheirOffsets) {
  const auto bytes = EncodeSlot(DefaultSystem());
  ASSERT_EQ(bytes.size(), 178u);

  // Both strings are given their length of 15, because without it the text would end at the first
  // NUL and the padding would go unchecked.
  const std::string id(reinterpret_cast<const char*>(bytes.data()), 15);
  EXPECT_EQ(id, std::string("Default\0\0\0\0\0\0\0\0", 15));

  struct Expected {
    size_t offset;
    double value;
  };
  // The reals are packed without padding: one byte at 79 moves the next real to 80, and the
  // two-byte word at 152 moves the next to 154. The last ends at 170 + 8 = 178, the record's size.
  const Expected reals[] = {
      {15, 6.0},   {23, 40.0},   {31, 28.3},  {39, 0.399}, {47, 9.35},   {55, 220.0}, {63, 80.0},
      {71, 4.0},   {80, 28.0},   {88, 14.0},  {96, 28.0},  {104, 20.01}, {112, 40.0}, {120, 25.74},
      {128, 28.3}, {136, 220.0}, {144, 7.62}, {154, 20.0}, {162, 20.0},  {170, 1.0},
  };
  for (const Expected& e : reals)
    EXPECT_EQ(RealAt(bytes, e.offset), e.value) << "offset " << e.offset;
  EXPECT_EQ(bytes[79], 0u);  // passive radiator
  EXPECT_EQ(WordAt(bytes, 152), 0u);
}

TEST(SystemSlot, RoundTripKeepsEveryByteIncludingDamagedValues) {
  SystemSlot s = DefaultSystem();
  core::SetDriverId(s.driver, "ABCDEFGHIJKLMNO");  // all 15 bytes, no NUL
  // NaN is unequal even to itself, so the round trip is compared as bytes and this field with
  // isnan.
  s.driver.QES = std::numeric_limits<double>::quiet_NaN();
  s.driver.VAS = -std::numeric_limits<double>::infinity();
  s.BoxType = 7;
  s.VB = 0.0;
  s.fP = -1e300;
  s.eq.EqOrder = 65535;
  // The smallest subnormal, which would become zero if any step did arithmetic that flushes such
  // values.
  s.eq.Cr2 = std::numeric_limits<double>::denorm_min();

  const auto bytes = EncodeSlot(s);
  const SystemSlot back = DecodeSlot(bytes);
  EXPECT_EQ(EncodeSlot(back), bytes);
  // Equal bytes alone would not show a value altered the same way by both encodings, so several
  // fields are also read back.
  EXPECT_EQ(core::DriverIdText(back.driver), "ABCDEFGHIJKLMNO");
  EXPECT_TRUE(std::isnan(back.driver.QES));
  EXPECT_EQ(back.driver.VAS, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(back.BoxType, 7);
  EXPECT_EQ(back.eq.EqOrder, 65535);
  EXPECT_EQ(back.fP, -1e300);
}

TEST(SystemSlot, ArbitraryBytesSurviveDecodeEncode) {
  // Any 178 bytes are a record; decoding and encoding again changes none.
  std::array<uint8_t, kSlotSize> raw{};
  // A fixed seed gives the same bytes on each run. The unsigned product wraps modulo 2^32, and
  // bits 16 to 23 are used because the low bits of such a generator repeat quickly.
  uint32_t state = 12345;
  for (uint8_t& byte : raw) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 16);
  }
  EXPECT_EQ(EncodeSlot(DecodeSlot(raw)), raw);
}

TEST(SystemSlot, ShortInputIsNotARecord) {
  const auto bytes = EncodeSlot(DefaultSystem());
  std::array<uint8_t, kSlotSize> changed = bytes;
  // Differs from the default's 0, so a decoder that read the short input anyway would be noticed.
  changed[kFields.Offset("BoxType")] = 1;
  const std::span<const uint8_t> shortSpan(changed.data(), kSlotSize - 1);
  // One byte too few, or none at all, gives the complete default system, not a partly filled one.
  EXPECT_EQ(EncodeSlot(DecodeSlot(shortSpan)), bytes);
  EXPECT_EQ(EncodeSlot(DecodeSlot({})), bytes);

  std::vector<uint8_t> longer(changed.begin(), changed.end());
  // Bytes beyond the record are allowed: with 179 the first 178 are still decoded.
  longer.push_back(0xFF);
  EXPECT_EQ(DecodeSlot(longer).BoxType, 1);
}

TEST(SystemSlot, OutOfRangeKindAndOrderCountAsNearestValid) {
  struct Case {
    uint8_t boxType;
    BoxKind kind;
  };
  // Values above 2 count as Closed, the last valid kind. KindOf only interprets, so the stored
  // byte must remain as it was for a later save to keep it.
  for (const Case& c :
       {Case{0, BoxKind::PassiveRadiator}, Case{1, BoxKind::Vented}, Case{2, BoxKind::Closed},
        Case{3, BoxKind::Closed}, Case{255, BoxKind::Closed}}) {
    SystemSlot s = DefaultSystem();
    s.BoxType = c.boxType;
    EXPECT_EQ(KindOf(s), c.kind) << int(c.boxType);
    EXPECT_EQ(s.BoxType, c.boxType);
  }
  struct OrderCase {
    uint16_t stored;
    unsigned used;
  };
  // Orders up to 3 are used as stored and larger ones count as 3, so 4 and 65535 give the same
  // result.
  for (const OrderCase& c :
       {OrderCase{0, 0}, OrderCase{2, 2}, OrderCase{3, 3}, OrderCase{4, 3}, OrderCase{65535, 3}}) {
    SystemSlot s = DefaultSystem();
    s.eq.EqOrder = c.stored;
    EXPECT_EQ(EqOrderOf(s), c.used) << c.stored;
  }
}

}  // namespace
}  // namespace vortamen
