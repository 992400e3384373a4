// Derived values a box program stores in its system record (the driver
// quantities CMS, MMS, RMS, Bl and Sns, an in-line density). A value that
// cannot be computed from the entries (an entry of 0 makes it infinite or
// NaN) never replaces the stored one: the last good value stays, and
// correcting the entry brings everything back.
#pragma once
#include <cmath>
#include <limits>

#include "core/driver.h"

namespace box {

// Stores `value` when it is a finite number; true when it did.
inline bool StoreIfFinite(double& stored, double value) {
  if (!std::isfinite(value)) return false;
  stored = value;
  return true;
}

// CMS, MMS, RMS, Bl and Sns of `d` into the record's members of those names,
// each one only when it is finite.
template <class Slot>
void StoreDriverDerived(Slot& s, const core::DriverDerived& d) {
  StoreIfFinite(s.CMS, d.CMS);
  StoreIfFinite(s.MMS, d.MMS);
  StoreIfFinite(s.RMS, d.RMS);
  StoreIfFinite(s.Bl, d.Bl);
  StoreIfFinite(s.Sns, d.Sns);
}

// The driver quantities a model takes from the record `s` (CMS, MMS, RMS,
// Bl, Sns as stored) with the QTS of its driver entries.
template <class Slot>
core::DriverDerived StoredDriverDerived(const Slot& s) {
  core::DriverDerived d;
  d.CMS = s.CMS;
  d.MMS = s.MMS;
  d.RMS = s.RMS;
  d.Bl = s.Bl;
  d.Sns = s.Sns;
  d.QTS = core::ComputeQTS(s.driver.QES, s.driver.QMS);
  return d;
}

// Whether the entries give every value StoreDriverDerived stores for the
// model (CMS, MMS, RMS, Bl). Where one is undefined (a QES, QMS or fS of 0,
// say) the record still holds the last good one, which must not stand in
// for it: such a system cannot be computed, and none of its curves that
// depend on the driver has a value.
inline bool StoredDerivedDefined(const core::DriverDerived& d) {
  return std::isfinite(d.CMS) && std::isfinite(d.MMS) && std::isfinite(d.RMS) &&
         std::isfinite(d.Bl);
}

// The level of a plotted system's Sns line from a record that stores Sns:
// the stored value, but none when the driver's entries leave Sns undefined,
// as the miscellaneous window then shows it blank.
template <class Slot>
double SnsLine(const Slot& s, const core::AirConditions& air) {
  if (!std::isfinite(core::ComputeDriverDerived(s.driver, air).Sns))
    return std::numeric_limits<double>::quiet_NaN();
  return s.Sns;
}

}  // namespace box
