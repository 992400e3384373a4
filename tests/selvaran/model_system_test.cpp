// The band-pass record's built-in values and the codes the model works with
// when a record holds codes outside the menus' ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "selvaran/system.h"

namespace selvaran {
namespace {

// Builds the default record and reads its codes through RearOf, FrontOf, ConnectionOf and
// EqOrderOf, first as they stand and then after overwriting them. Those functions turn raw codes
// into kinds the model can use, while the record itself stays as stored. The reals are compared
// exactly, so even a small change to a built-in value fails the first test.
TEST(SelvaranSystem, DefaultHoldsTheBuiltInSystem) {
  const SystemSlot s = DefaultSystem();
  EXPECT_EQ(core::DriverIdText(s.driver), "Default     ");
  EXPECT_EQ(s.driver.fS, 40.0);
  EXPECT_EQ(s.driver.QES, 0.399);
  EXPECT_EQ(RearOf(s), RearKind::Pr);
  EXPECT_EQ(FrontOf(s), FrontKind::pVent);
  EXPECT_EQ(ConnectionOf(s), ConnectionKind::Cascade);
  EXPECT_EQ(EqOrderOf(s), 3u);
  EXPECT_EQ(s.eq.Dmp, 1.414213562373095);
  EXPECT_EQ(s.VB, 20.01);
  EXPECT_EQ(s.fP, 25.74);
  EXPECT_EQ(s.VLF, 0.2);
  EXPECT_EQ(s.VBF, 0.0283);
  EXPECT_EQ(s.passive.PassiveType, core::kPassiveNone);
  EXPECT_EQ(s.passive.L, 0.001);
  EXPECT_EQ(s.passive.C, 0.0001);
  EXPECT_EQ(s.passive.Rs, 0.0);
  EXPECT_EQ(s.CAF, 1.0);
}

// Codes past the last menu entry settle on the highest kind: rear 7 reads as Closed, connection 9
// as Parallel and order 9 as 3. For the front that end is None, so 3, 4 and 200 give the same
// kind.
TEST(SelvaranSystem, StoredCodesMapToTheNearestValidKind) {
  struct Case {
    const char* name;
    uint8_t rear, front, connection;
    uint16_t order;
    RearKind wantRear;
    FrontKind wantFront;
    ConnectionKind wantConnection;
    unsigned wantOrder;
  };
  const Case cases[] = {
      {"valid codes", 1, 2, 1, 2, RearKind::Vented, FrontKind::Mvent, ConnectionKind::Parallel, 2},
      {"front 3 is None", 0, 3, 0, 0, RearKind::Pr, FrontKind::None, ConnectionKind::Cascade, 0},
      {"front 4 is None", 0, 4, 0, 1, RearKind::Pr, FrontKind::None, ConnectionKind::Cascade, 1},
      {"damaged front", 0, 200, 0, 3, RearKind::Pr, FrontKind::None, ConnectionKind::Cascade, 3},
      {"rear above Closed", 7, 0, 9, 9, RearKind::Closed, FrontKind::Pr, ConnectionKind::Parallel,
       3},
      {"all bytes high", 255, 255, 255, 65535, RearKind::Closed, FrontKind::None,
       ConnectionKind::Parallel, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh default record, so codes set by one case can't reach the
    // next.
    SystemSlot s = DefaultSystem();
    s.RearType = c.rear;
    s.FrontType = c.front;
    s.Connection = c.connection;
    s.eq.EqOrder = c.order;
    EXPECT_EQ(RearOf(s), c.wantRear);
    EXPECT_EQ(FrontOf(s), c.wantFront);
    EXPECT_EQ(ConnectionOf(s), c.wantConnection);
    EXPECT_EQ(EqOrderOf(s), c.wantOrder);
    // The record keeps what it holds.
    EXPECT_EQ(s.FrontType, c.front);
    EXPECT_EQ(s.RearType, c.rear);
  }
}

}  // namespace
}  // namespace selvaran
