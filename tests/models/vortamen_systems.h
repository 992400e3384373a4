// Box systems of every kind and equalizer order drawn at random over the
// ranges the windows take, the same on every build.
#pragma once
#include <cstdint>

#include "tests/models/random_values.h"
#include "vortamen/system.h"

namespace models_test {

inline vortamen::SystemSlot RandomBoxSystem(RandomValues& r) {
  vortamen::SystemSlot s = vortamen::DefaultSystem();
  core::DriverData& d = s.driver;
  d.RE = r.Real(2.0, 16.0);
  d.fS = r.Real(10.0, 120.0);
  d.VAS = r.Real(5.0, 300.0);
  d.QES = r.Real(0.2, 1.5);
  d.QMS = r.Real(1.0, 15.0);
  d.SD = r.Real(50.0, 1000.0);
  d.PE = r.Real(10.0, 500.0);
  d.xmax = r.Real(1.0, 15.0);
  // 0 PR, 1 vented, 2 closed, and a stored type above 2 (worked as closed).
  const uint8_t types[] = {0, 1, 2, 7};
  s.BoxType = types[r.Below(4)];
  s.QAS = r.Q(2.0, 100.0);
  s.QLS = r.Q(1.0, 50.0);
  s.QPS = r.Q(2.0, 100.0);
  s.VB = r.Real(1.0, 500.0);
  s.fB = r.Real(10.0, 120.0);
  s.VP = r.Real(1.0, 500.0);
  s.PRArea = r.Real(20.0, 1000.0);
  s.VentDiameter = r.Real(1.0, 20.0);
  // Orders 0 to 3, and a stored order above 3 (worked as 3).
  s.eq.EqOrder = static_cast<uint16_t>(r.Below(5));
  s.eq.Cr1 = r.Real(5.0, 200.0);
  s.eq.Cr2 = r.Real(5.0, 200.0);
  s.eq.Dmp = r.Real(0.1, 2.5);
  return s;
}

}  // namespace models_test
