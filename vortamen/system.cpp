/*
 * Supplies the built-in system record, and turns a record's raw box type and equalizer order into
 * values within the range the program handles.
 */
#include "vortamen/system.h"

#include <algorithm>

namespace vortamen {

SystemSlot DefaultSystem() {
  SystemSlot s;
  s.driver = core::VortamenDefaultDriver();
  s.BoxType = static_cast<uint8_t>(BoxKind::PassiveRadiator);
  s.QAS = 28.0;
  s.QLS = 14.0;
  s.QPS = 28.0;
  s.VB = 20.01;
  s.fB = 40.0;
  s.fP = 25.74;
  s.VP = 28.3;
  s.PRArea = 220.0;
  s.VentDiameter = 7.62;
  s.eq = core::EqualizerData{.EqOrder = 0, .Cr1 = 20.0, .Cr2 = 20.0, .Dmp = 1.0};
  return s;
}

BoxKind KindOf(const SystemSlot& slot) {
  // The test precedes the cast, so a stored 7 becomes Closed, not an unnamed enum value.
  return slot.BoxType >= static_cast<uint8_t>(BoxKind::Closed) ? BoxKind::Closed
                                                               : static_cast<BoxKind>(slot.BoxType);
}

unsigned EqOrderOf(const SystemSlot& slot) {
  return std::min<unsigned>(slot.eq.EqOrder, core::kMaxEqOrder);
}

}  // namespace vortamen
