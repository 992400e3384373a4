/*
 * Turns stored equalizer settings into series elements, leaving at zero whatever part the type
 * omits.
 */
#include "core/passive_eq.h"

namespace core {

uint8_t EffectivePassiveType(uint8_t stored) {
  return stored > kPassiveBoth ? uint8_t{kPassiveBoth} : stored;
}

SeriesElements PrepareSeries(const PassiveEqData& eq) {
  // The test keeps a zero capacitance from dividing; the default 0.0001 F gives 10000.
  const double Es = eq.C > 0.0 ? 1.0 / eq.C : 0.0;
  SeriesElements e;
  e.Rs = eq.Rs;
  switch (EffectivePassiveType(eq.PassiveType)) {
    case kPassiveLops:
      e.Ls = eq.L;
      break;
    case kPassiveHips:
      e.Es = Es;
      break;
    case kPassiveBoth:
      e.Ls = eq.L;
      e.Es = Es;
      break;
    default:
      break;
  }
  return e;
}

}  // namespace core
