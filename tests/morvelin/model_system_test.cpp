/*
 * Pins down the stored system record: where its fields lie, what the default record holds and how
 * out-of-range selector codes are read. The layout test walks a table of field sizes and checks
 * that the offsets chain up to the record and session sizes. The default tests compare the driver
 * part with the shared core driver and the rest with literal numbers. The last test edits a copy
 * of the default, reads it through EqOrderOf and PassiveTypeOf, and checks that reading leaves the
 * order code alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "core/driver.h"
#include "morvelin/fields.h"

namespace morvelin {
namespace {

// The offsets table is contiguous: each field starts where the one before
// ends, and the last ends at the record size.
TEST(MorvelinSlot, OffsetsFollowTheFieldSizes) {
  struct Field {
    const char* name;
    size_t offset;
    size_t size;
  };
  // The offsets come from kFields but the sizes are written here, so the entries must stand in
  // record order. The first fourteen take 15 + 13 × 8 = 119 bytes, which puts LineEnd at 119,
  // EqOrder at 120 and PassiveType at 146.
  const Field fields[] = {
      {"ID", kFields.Offset("ID"), 15},
      {"RE", kFields.Offset("RE"), 8},
      {"fS", kFields.Offset("fS"), 8},
      {"VAS", kFields.Offset("VAS"), 8},
      {"QES", kFields.Offset("QES"), 8},
      {"QMS", kFields.Offset("QMS"), 8},
      {"SD", kFields.Offset("SD"), 8},
      {"PE", kFields.Offset("PE"), 8},
      {"xmax", kFields.Offset("xmax"), 8},
      {"CMS", kFields.Offset("CMS"), 8},
      {"MMS", kFields.Offset("MMS"), 8},
      {"RMS", kFields.Offset("RMS"), 8},
      {"Bl", kFields.Offset("Bl"), 8},
      {"Sns", kFields.Offset("Sns"), 8},
      {"LineEnd", kFields.Offset("LineEnd"), 1},
      {"EqOrder", kFields.Offset("EqOrder"), 2},
      {"Cr1", kFields.Offset("Cr1"), 8},
      {"Cr2", kFields.Offset("Cr2"), 8},
      {"Dmp", kFields.Offset("Dmp"), 8},
      {"PassiveType", kFields.Offset("PassiveType"), 1},
      {"L", kFields.Offset("L"), 8},
      {"C", kFields.Offset("C"), 8},
      {"FiberDiameter", kFields.Offset("FiberDiameter"), 8},
      {"rhof", kFields.Offset("rhof"), 8},
      {"DragA", kFields.Offset("DragA"), 8},
      {"DragExp", kFields.Offset("DragExp"), 8},
      {"LineLength", kFields.Offset("LineLength"), 8},
      {"PackingDensity", kFields.Offset("PackingDensity"), 8},
      {"Flare", kFields.Offset("Flare"), 8},
      {"CouplingVolume", kFields.Offset("CouplingVolume"), 8},
      {"S0", kFields.Offset("S0"), 8},
      {"cL", kFields.Offset("cL"), 8},
      {"Porosity", kFields.Offset("Porosity"), 8},
      {"rhoL", kFields.Offset("rhoL"), 8},
  };
  size_t next = 0;
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.offset, next);
    // The end is taken from the reported offset, so one misplaced field fails at itself and its
    // neighbour, not through the whole rest of the table.
    next = f.offset + f.size;
  }
  EXPECT_EQ(next, kSlotSize);
  // Four records of 259 bytes.
  EXPECT_EQ(kSessionSize, 1036u);
}

TEST(MorvelinSlot, DefaultDriverIsTheSharedOne) {
  const core::DriverData expected = core::MorvelinDefaultDriver();
  const core::DriverData& d = kDefaultSystem.driver;
  EXPECT_EQ(d.ID, expected.ID);
  EXPECT_EQ(core::DriverIdText(d), "Default");
  // The name takes the first 7 of the 15 bytes; the rest must be zero.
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
  // Both codes are unsigned, so they can only be out of range at the top, where 4 and 65535 both
  // give order 3.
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
    EXPECT_EQ(EqOrderOf(s), c.order_used);
    EXPECT_EQ(PassiveTypeOf(s), c.type_used);
    EXPECT_EQ(s.eq.EqOrder, c.order);  // the record keeps what it holds
  }
}

}  // namespace
}  // namespace morvelin
