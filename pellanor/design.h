// The component values of the crossover network: the normalised all-pole
// denominator for the chosen type and order, the low-pass and high-pass
// ladders, and the band-pass ladder in its transformation or cascade form.
// No screen code here.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "pellanor/crossover_setup.h"
#include "pellanor/ladder.h"

namespace pellanor {

inline constexpr double kTwoPi = 6.283185307179585;
inline constexpr double kSqrt2 = 1.414213562373095;

// D(p) = p^n + a1 p^(n-1) + ... + a(n-1) p + 1; g is the gain the band-pass
// section must have relative to the product of the two complementary
// responses (three-way designs only).
struct AllPoleCoefficients {
  double a1 = 0, a2 = 0, a3 = 0, g = 0;
  // False when a Newton search failed to settle; the values are then unusable.
  bool converged = true;
};

// 21 values in SI units (henries, farads, ohms).
struct ComponentValues {
  enum Index {
    kLpL1 = 0,
    kLpC1 = 1,
    kLpL2 = 2,
    kLpC2 = 3,
    kLpLoad = 4,
    kBpL1 = 5,
    kBpC1 = 6,  // band-pass pair i: L at 5 + 2(i-1), C at 6 + 2(i-1)
    kBpRa = 13,
    kBpGainDb = 14,
    kBpLoad = 15,
    kHpC1 = 16,
    kHpL1 = 17,
    kHpC2 = 18,
    kHpL2 = 19,
    kHpLoad = 20,
  };
  std::array<double, 21> v{};

  double BpL(int i) const { return v[5 + 2 * (i - 1)]; }
  double BpC(int i) const { return v[6 + 2 * (i - 1)]; }
};

// base^exponent: repeated squaring for an integral exponent of magnitude
// below 11 (a negative one gives the reciprocal), the library power otherwise.
double Power(double base, double exponent);

AllPoleCoefficients ComputeCoefficients(const CrossoverSetup& setup);

// The normalised low-pass ladder (1 ohm, 1 rad/s) for order n from the
// coefficients: series l1, shunt c1, series l2, shunt c2 from the source.
std::array<double, 4> NormalisedLowpass(int n, double a1, double a2, double a3);

// Each fills its own part of `values`.
void DesignLowpass(const CrossoverSetup& setup, const AllPoleCoefficients& c,
                   ComponentValues& values);
void DesignHighpass(const CrossoverSetup& setup, const AllPoleCoefficients& c,
                    ComponentValues& values);
void DesignBandpass(const CrossoverSetup& setup, const AllPoleCoefficients& c,
                    ComponentValues& values);

// The three ladders as built from `values`, source to load. The band-pass
// ladder is empty in a two-way design.
Ladder LowpassLadder(const CrossoverSetup& setup, const ComponentValues& values);
Ladder HighpassLadder(const CrossoverSetup& setup, const ComponentValues& values);
Ladder BandpassLadder(const CrossoverSetup& setup, const ComponentValues& values);
// For each branch of BandpassLadder, the number i of the pair Li/Ci it
// belongs to, as the values window and the drawing name its elements.
std::vector<int> BandpassPairs(const CrossoverSetup& setup);
// The resistance that terminates the band-pass ladder: Rm + Ra or Rm.
double BandpassTermination(const CrossoverSetup& setup, const ComponentValues& values);

// The whole network, without writing anything to the screen.
ComponentValues DesignNetwork(const CrossoverSetup& setup);

// True when the design can be built: every search settled, every value of
// the network is a finite number and every element is positive. Some
// three-way All-pass alignments need a wider spacing fH/fL than the data
// windows guarantee.
bool Buildable(const CrossoverSetup& setup);

// What the program says in place of the values of a design that is not
// buildable, one line each.
inline constexpr std::array<std::string_view, 3> kUnbuildableNotice{
    "This alignment cannot be built",
    "for these crossover points:", "widen the spacing of fL and fH."};

}  // namespace pellanor
