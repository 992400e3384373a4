// One crossover design as the user describes it on the CROSSOVER DATA screen,
// and the two built-in designs the program starts from.
#pragma once
#include <cstdint>

namespace pellanor {

enum : uint8_t { kTwoWay = 0, kThreeWay = 1 };
enum : uint8_t { kAllPass = 0, kButterworth = 1, kCompromise = 2 };
enum : uint8_t { kObserve = 0, kReverse = 1 };
// Band-pass section types: transformation or cascade topology, with ("R") or
// without the level-trim resistor Ra.
enum : uint8_t { kTrnsR = 0, kTrns = 1, kCscDR = 2, kCscd = 3 };

struct CrossoverSetup {
  uint8_t Order = 0;  // 0..3 for filter orders 1..4
  uint8_t Polarity = kObserve;
  double Rw = 8.0;  // woofer load, ohms
  double Rt = 8.0;  // tweeter load, ohms
  uint8_t Ways = kTwoWay;
  uint8_t FilterType = kAllPass;
  // two-way part
  double fX = 2000.0;     // crossover frequency, Hz
  double Peak = 1.50515;  // Compromise peak, dB
  // three-way part
  uint8_t BpType = kTrnsR;
  double fL = 200.0;   // lower crossover frequency, Hz
  double fH = 2000.0;  // upper crossover frequency, Hz
  double Rm = 8.0;     // midrange load, ohms

  int N() const { return (Order & 3) + 1; }
  bool ThreeWay() const { return Ways == kThreeWay; }
  // Band-pass types whose level trim Ra is part of the network.
  bool UsesRa() const { return BpType == kTrnsR || BpType == kCscDR; }
  bool Cascade() const { return BpType == kCscDR || BpType == kCscd; }
};

inline constexpr CrossoverSetup kTwoWayDefaults{};

inline constexpr CrossoverSetup kThreeWayDefaults = [] {
  CrossoverSetup s{};
  s.Ways = kThreeWay;
  return s;
}();

}  // namespace pellanor
