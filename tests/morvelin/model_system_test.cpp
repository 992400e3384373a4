/*
 * Pins the stored form of a system slot and its defaults: the byte layout of the record, the
 * default driver and equalizer values, and the reading of codes outside their range. The layout
 * test works on the offset constants alone, while the others read kDefaultSystem or a copy of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "core/driver.h"
#include "morvelin/system.h"

namespace morvelin {
namespace {

// The offsets table is contiguous: each field starts where the one before
// ends, and the last ends at the record size.
TEST(MorvelinSlot, OffsetsFollowTheFieldSizes) {
  namespace o = slot_offset;
  struct Field {
    const char* name;
    size_t offset;
    size_t size;
  };
  // The sizes are written out by hand and the entries stand in record order, so a new field must
  // be inserted at its place. The record is packed: RE starts at byte 15, right after the ID, with
  // no alignment gap. The passive Rs has no entry.
  const Field fields[] = {
      {"ID", o::kID, 15},
      {"RE", o::kRE, 8},
      {"fS", o::kfS, 8},
      {"VAS", o::kVAS, 8},
      {"QES", o::kQES, 8},
      {"QMS", o::kQMS, 8},
      {"SD", o::kSD, 8},
      {"PE", o::kPE, 8},
      {"xmax", o::kxmax, 8},
      {"CMS", o::kCMS, 8},
      {"MMS", o::kMMS, 8},
      {"RMS", o::kRMS, 8},
      {"Bl", o::kBl, 8},
      {"Sns", o::kSns, 8},
      {"LineEnd", o::kLineEnd, 1},
      {"EqOrder", o::kEqOrder, 2},
      {"Cr1", o::kCr1, 8},
      {"Cr2", o::kCr2, 8},
      {"Dmp", o::kDmp, 8},
      {"PassiveType", o::kPassiveType, 1},
      {"L", o::kL, 8},
      {"C", o::kC, 8},
      {"FiberDiameter", o::kFiberDiameter, 8},
      {"rhof", o::krhof, 8},
      {"DragA", o::kDragA, 8},
      {"DragExp", o::kDragExp, 8},
      {"LineLength", o::kLineLength, 8},
      {"PackingDensity", o::kPackingDensity, 8},
      {"Flare", o::kFlare, 8},
      {"CouplingVolume", o::kCouplingVolume, 8},
      {"S0", o::kS0, 8},
      {"cL", o::kcL, 8},
      {"Porosity", o::kPorosity, 8},
      {"rhoL", o::krhoL, 8},
  };
  size_t next = 0;
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.offset, next);
    next = f.offset + f.size;
  }
  EXPECT_EQ(next, kSlotSize);
  // The sizes above add up to 259 bytes, and 1036 is exactly four such records.
  EXPECT_EQ(kSessionSize, 1036u);
}

TEST(MorvelinSlot, DefaultDriverIsTheSharedOne) {
  const core::DriverData expected = core::MorvelinDefaultDriver();
  const core::DriverData& d = kDefaultSystem.driver;
  EXPECT_EQ(d.ID, expected.ID);
  EXPECT_EQ(core::DriverIdText(d), "Default");
  // "Default" fills the first seven characters; the rest of the ID must be zero bytes, which the
  // text comparison alone doesn't show.
  for (size_t i = 7; i < d.ID.size(); ++i) EXPECT_EQ(d.ID[i], '\0') << i;
  EXPECT_EQ(d.RE, expected.RE);
  EXPECT_EQ(d.fS, expected.fS);
  EXPECT_EQ(d.VAS, expected.VAS);
  EXPECT_EQ(d.QES, expected.QES);
  EXPECT_EQ(d.QMS, expected.QMS);
  EXPECT_EQ(d.SD, expected.SD);
  EXPECT_EQ(d.PE, expected.PE);
  EXPECT_EQ(d.xmax, expected.xmax);
}

TEST(MorvelinSlot, DefaultEqualizersAndStoredValues) {
  const SystemSlot& s = kDefaultSystem;
  EXPECT_EQ(s.eq.EqOrder, 0);
  EXPECT_EQ(s.eq.Cr1, 20.0);
  EXPECT_EQ(s.eq.Cr2, 20.0);
  // With √2 the second-order high-pass is maximally flat and lies 3 dB down at Cr2.
  EXPECT_NEAR(s.eq.Dmp, std::sqrt(2.0), 1e-15);
  EXPECT_EQ(s.passive.PassiveType, core::kPassiveNone);
  EXPECT_EQ(s.passive.Rs, 0.0);
  EXPECT_EQ(s.LineEnd, 1);
  // The stored derived values are the record's own numbers, not the
  // formula results (rhoL would be 100000 / 300² = 1.111).
  EXPECT_EQ(s.rhoL, 1.18);
  EXPECT_EQ(s.Sns, 88.3);
}

TEST(MorvelinSlot, OutOfRangeCodesUseTheNearestValid) {
  struct Case {
    const char* name;
    uint16_t order;
    uint8_t type;
    unsigned order_used;
    uint8_t type_used;
  };
  // Both codes are unsigned, so only the upper end can be exceeded: whatever lies above 3 reads as
  // 3. The last row uses the largest value each type can hold.
  const Case cases[] = {
      {"valid stay", 2, core::kPassiveHips, 2, core::kPassiveHips},
      {"just above", 4, 4, 3, core::kPassiveBoth},
      {"far above", 65535, 255, 3, core::kPassiveBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = kDefaultSystem;
    s.eq.EqOrder = c.order;
    s.passive.PassiveType = c.type;
    // The limit is applied on reading, so code that needs a usable value has to go through these
    // functions and not the raw fields.
    EXPECT_EQ(EqOrderOf(s), c.order_used);
    EXPECT_EQ(PassiveTypeOf(s), c.type_used);
    EXPECT_EQ(s.eq.EqOrder, c.order);  // the record keeps what it holds
  }
}

}  // namespace
}  // namespace morvelin
