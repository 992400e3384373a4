// Derived values stored in a record: a value that is not a finite number
// leaves the stored one as it was, each member on its own.
#include "box/derived.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Record {
  double CMS = 1.0, MMS = 2.0, RMS = 3.0, Bl = 4.0, Sns = 5.0;
};

TEST(Derived, OnlyFiniteValuesReplaceStoredOnes) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    bool stored;
  };
  for (const Case& c :
       {Case{0.5, true}, Case{-0.0, true}, Case{inf, false}, Case{-inf, false}, Case{nan, false}}) {
    SCOPED_TRACE(c.value);
    double stored = 7.0;
    EXPECT_EQ(box::StoreIfFinite(stored, c.value), c.stored);
    if (c.stored) {
      EXPECT_EQ(stored, c.value);
    } else {
      EXPECT_EQ(stored, 7.0);
    }
  }
}

TEST(Derived, DriverValuesAreStoredMemberByMember) {
  Record r;
  core::DriverDerived d;
  d.CMS = std::numeric_limits<double>::infinity();
  d.MMS = 0.02;
  d.RMS = std::numeric_limits<double>::quiet_NaN();
  d.Bl = 7.5;
  d.Sns = 88.0;
  d.QTS = 0.4;  // not part of the record
  box::StoreDriverDerived(r, d);
  EXPECT_EQ(r.CMS, 1.0);
  EXPECT_EQ(r.MMS, 0.02);
  EXPECT_EQ(r.RMS, 3.0);
  EXPECT_EQ(r.Bl, 7.5);
  EXPECT_EQ(r.Sns, 88.0);
}

}  // namespace
