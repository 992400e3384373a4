// The passive series equalizer ahead of the voice coil and the amplifier's
// source resistance: a series inductor (Lops), a series capacitor (Hips) or
// both (Both), always behind the source resistance Rs.
#pragma once
#include <cstdint>

#include "core/complex.h"
#include "core/lanes.h"

namespace core {

// The item order of the passive equalizer menu.
enum PassiveEqType : uint8_t {
  kPassiveNone = 0,
  kPassiveLops = 1,
  kPassiveHips = 2,
  kPassiveBoth = 3
};

struct PassiveEqData {
  uint8_t PassiveType = kPassiveNone;  // as stored; see EffectivePassiveType
  double L = 0.001;                    // H
  double C = 0.0001;                   // F
  double Rs = 0.0;                     // ohm (the transmission-line program has none)
};

// A stored type above Both (a damaged file) is used as the nearest valid one.
uint8_t EffectivePassiveType(uint8_t stored);

// Series inductance Ls and series elastance Es of the equalizer, set once per
// system: Es = 1/C for C > 0, else 0 (a capacitance of zero removes the
// capacitor); None has neither, Lops only Ls, Hips only Es, Both both.
struct SeriesElements {
  double Ls = 0.0;
  double Es = 0.0;
  double Rs = 0.0;
};

SeriesElements PrepareSeries(const PassiveEqData& eq);

// ZE = Rs + j(w Ls - Es / w), in series between the source and the voice coil,
// at one angular frequency (double) or at a pack of them (core/lanes.h).
template <class R>
auto SeriesImpedance(const SeriesElements& e, R w) {
  return MakeComplex(e.Rs, w * e.Ls - e.Es / w);
}

}  // namespace core
