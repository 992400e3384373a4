// The systems the model tests start from.
#pragma once
#include "core/air.h"
#include "core/driver.h"
#include "morvelin/misc_calc.h"
#include "morvelin/model.h"
#include "morvelin/system.h"

namespace morvelin::testing {

inline core::AirConditions Air() {
  return core::MorvelinDefaultAir();
}

// A slot as the screen leaves it after it was displayed: the derived driver
// values and rhoL recomputed from its entries.
inline SystemSlot Displayed(SystemSlot s, const core::AirConditions& air = Air()) {
  const core::DriverDerived d = core::ComputeDriverDerived(s.driver, air);
  s.CMS = d.CMS;
  s.MMS = d.MMS;
  s.RMS = d.RMS;
  s.Bl = d.Bl;
  s.Sns = d.Sns;
  s.rhoL = InLineAirDensity(s.cL, s.Porosity);
  return s;
}

inline SystemSlot DisplayedDefault() {
  return Displayed(kDefaultSystem);
}

}  // namespace morvelin::testing
