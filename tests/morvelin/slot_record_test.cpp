// The 259-byte record: every field of the default system at its fixed
// offset, read back here byte by byte, and values a damaged file may hold
// coming back exactly as stored.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "morvelin/fields.h"
#include "tests/morvelin/default_record.h"

namespace {

using morvelin::kDefaultSystem;
using morvelin::SystemSlot;

// The ASSERT on Complete() comes first so that the comparison runs only against a finished
// expected layout. That layout is kept apart from EncodeSlot, so moving a field in the encoder
// alone makes this test fail.
TEST(SlotRecord, DefaultSystemLiesAtItsOffsets) {
  ASSERT_TRUE(morvelin_test::DefaultLayout().Complete());
  EXPECT_TRUE(morvelin_test::DefaultLayout().Matches(morvelin::EncodeSlot(kDefaultSystem)));
}

TEST(SlotRecord, StoredValuesComeBackAsTheyWere) {
  SystemSlot s = kDefaultSystem;
  s.driver.ID = {'T', 'L', '-', '1'};
  // Two different bytes make the byte order visible: the low byte 0x34 has to lie at offset 120
  // and the high byte 0x12 at 121.
  s.eq.EqOrder = 0x1234;        // out of range: kept as stored
  s.passive.PassiveType = 200;  // likewise
  s.LineEnd = 7;
  s.cL = std::numeric_limits<double>::quiet_NaN();
  s.Porosity = std::numeric_limits<double>::infinity();
  s.rhoL = -0.0;
  s.Flare = -3.5;
  const auto bytes = morvelin::EncodeSlot(s);
  EXPECT_EQ(bytes[120], 0x34);
  EXPECT_EQ(bytes[121], 0x12);
  EXPECT_EQ(bytes[146], 200);
  const SystemSlot back = morvelin::DecodeSlot(bytes);
  EXPECT_EQ(back.driver.ID, s.driver.ID);
  EXPECT_EQ(back.eq.EqOrder, 0x1234);
  // The accessor limits what the program works with, here 0x1234 to order 3, while the field
  // itself keeps the stored number for the next save.
  EXPECT_EQ(morvelin::EqOrderOf(back), 3u);
  EXPECT_EQ(back.passive.PassiveType, 200);
  EXPECT_EQ(morvelin::PassiveTypeOf(back), core::kPassiveBoth);
  EXPECT_EQ(back.LineEnd, 7);
  EXPECT_TRUE(std::isnan(back.cL));
  EXPECT_EQ(back.Porosity, std::numeric_limits<double>::infinity());
  // -0.0 compares equal to 0.0, so only the sign bit shows that it survived.
  EXPECT_TRUE(std::signbit(back.rhoL));
  EXPECT_EQ(back.Flare, -3.5);
  EXPECT_EQ(morvelin::EncodeSlot(back), bytes);
}

TEST(SlotRecord, SourceResistanceIsNotPartOfTheRecord) {
  SystemSlot s = kDefaultSystem;
  s.passive.Rs = 4.7;
  EXPECT_EQ(morvelin::EncodeSlot(s), morvelin::EncodeSlot(kDefaultSystem));
  EXPECT_EQ(morvelin::DecodeSlot(morvelin::EncodeSlot(s)).passive.Rs, 0.0);
}

TEST(SlotRecord, FewerBytesThanARecordGiveTheDefaultSystem) {
  SystemSlot s = kDefaultSystem;
  s.cL = 250.0;
  const auto bytes = morvelin::EncodeSlot(s);
  // One byte short of the 259: nothing of the prefix is used, not even cL, whose eight bytes from
  // offset 235 are all there.
  const SystemSlot shortRecord = morvelin::DecodeSlot(std::span(bytes).first(258));
  EXPECT_EQ(morvelin::EncodeSlot(shortRecord), morvelin::EncodeSlot(kDefaultSystem));
}

}  // namespace
