// The band-pass system as an electro-mechano-acoustic circuit solved by
// nodal analysis with std::complex, written independently of the model's
// two-port algebra, as the reference the model is checked against.
//
// Unknowns: the voice-coil current i, the cone velocity v, the rear chamber
// pressure pr, the front chamber pressure pf (when there is a front chamber)
// and the flow at the open end of a pipe vent. Equations:
//   electrical  (ZE + RE)·i + Bl·v = 1 V
//   mechanical  Bl·i = ZM·v + Sd·(pf − pr)
//   rear node   flows leaving it: chamber, leakage, outlet, and Sd·v
//   front node  flows leaving it: chamber, outlet, the rear outlet and
//               leakage arriving in Cascade, minus Sd·v
//   pipe vent   pf = j·Z0·sin θ · U2 and the flow entering it cos θ · U2
// The outside is the pressure reference; without a front chamber the cone's
// front faces it directly.
#pragma once
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/air.h"
#include "selvaran/system.h"

namespace selvaran::reference {

using C = std::complex<double>;

struct Result {
  C Uout, Zin, Ud, Urear, Ufront;
};

// Dense complex Gaussian elimination with partial pivoting.
inline std::vector<C> Solve(std::vector<std::vector<C>> a, std::vector<C> b) {
  const size_t n = b.size();
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    for (size_t r = col + 1; r < n; ++r)
      if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (size_t r = col + 1; r < n; ++r) {
      const C f = a[r][col] / a[col][col];
      for (size_t k = col; k < n; ++k) a[r][k] -= f * a[col][k];
      b[r] -= f * b[col];
    }
  }
  std::vector<C> x(n);
  for (size_t i = n; i-- > 0;) {
    C sum = b[i];
    for (size_t k = i + 1; k < n; ++k) sum -= a[i][k] * x[k];
    x[i] = sum / a[i][i];
  }
  return x;
}

// `slot` must hold its derived driver values (CMS, MMS, RMS, Bl); the
// acoustic elements are built here from the chamber data.
inline Result Evaluate(const SystemSlot& s, const core::AirConditions& air, double w) {
  const double pi = std::numbers::pi;
  const double rho = air.AirDensity, c = air.SoundSpeed;
  const double K = rho * c * c;  // bulk modulus of the air
  const C jw(0.0, w);
  const double wS = 2 * pi * s.driver.fS;
  auto lossy = [](double q) { return q < 99999.0; };

  const int rear = s.RearType > 2 ? 2 : s.RearType;      // 0 Pr, 1 Vented, 2 Closed
  const int front = s.FrontType > 2 ? -1 : s.FrontType;  // 0 Pr, 1 pipe, 2 mass, -1 none
  const bool parallel = s.Connection != 0;

  // Rear chamber.
  const double CAB = s.VB / 1000.0 / K;
  C YB = 1.0 / ((lossy(s.QAS) ? 1.0 / (wS * CAB * s.QAS) : 0.0) + 1.0 / (jw * CAB));
  const double GL = lossy(s.QLS) ? wS * CAB / s.QLS : 0.0;
  C YO = 0.0;  // rear outlet admittance
  const double RP = lossy(s.QPS) ? 1.0 / (wS * CAB * s.QPS) : 0.0;
  C ZO = 1.0;
  if (rear == 1) {
    const double wB = 2 * pi * s.fB;
    ZO = RP + jw / (wB * wB * CAB);
    YO = 1.0 / ZO;
  } else if (rear == 0) {
    const double CP = s.VP / 1000.0 / K;
    const double wP = 2 * pi * s.fP;
    ZO = RP + jw / (wP * wP * CP) + 1.0 / (jw * CP);
    YO = 1.0 / ZO;
  }

  // Front chamber and its outlet.
  const double CF = s.VBF / K;
  // A chamber of no volume has no compliance (and its lining no effect).
  const C YFc = CF == 0.0
                    ? C(0.0)
                    : jw * CF / (1.0 + jw * CF * (lossy(s.QAF) ? 1.0 / (wS * CF * s.QAF) : 0.0));
  C YFo = 0.0;
  const double S = pi * s.VDF * s.VDF / 4.0;
  if (front == 0) {
    const double CPF = s.VPF / K;
    const double wPF = 2 * pi * s.fPF;
    YFo = 1.0 / ((lossy(s.QPF) ? 1.0 / (wS * CPF * s.QPF) : 0.0) + jw / (wPF * wPF * CPF) +
                 1.0 / (jw * CPF));
  } else if (front == 2) {
    YFo = 1.0 / (jw * rho * (s.VLF + 0.7315 * s.VDF) / S);
  }
  const double theta = w * s.VLF / c;
  const double Z0 = rho * c / S;

  // Series elements ahead of the voice coil.
  C ZE = s.passive.Rs;
  const int type = s.passive.PassiveType > 3 ? 3 : s.passive.PassiveType;
  if (type == 1 || type == 3) ZE += jw * s.passive.L;
  if ((type == 2 || type == 3) && s.passive.C > 0.0) ZE += 1.0 / (jw * s.passive.C);

  const double Sd = s.driver.SD / 10000.0;
  const C ZM = s.RMS + jw * s.MMS + 1.0 / (jw * s.CMS);

  // Unknown indices.
  const bool hasFront = front >= 0;
  const bool pipe = front == 1;
  const size_t I = 0, V = 1, PR = 2, PF = 3;
  const size_t U2 = hasFront ? 4 : 3;
  const size_t n = 3 + (hasFront ? 1 : 0) + (pipe ? 1 : 0);
  std::vector<std::vector<C>> a(n, std::vector<C>(n, 0.0));
  std::vector<C> b(n, 0.0);

  a[0][I] = ZE + s.driver.RE;
  a[0][V] = s.Bl;
  b[0] = 1.0;

  a[1][I] = s.Bl;
  a[1][V] = -ZM;
  a[1][PR] = Sd;
  if (hasFront) a[1][PF] = -Sd;

  // Rear node. The outlet and leakage lead to the front node in Cascade
  // (or straight outside without a front chamber), outside in Parallel.
  const C Yshunt = GL + YO;
  a[2][PR] = YB + Yshunt;
  a[2][V] = Sd;
  const bool toFront = !parallel && hasFront;
  if (toFront) a[2][PF] = -Yshunt;

  if (hasFront) {
    a[3][PF] = YFc + YFo + (toFront ? Yshunt : C(0.0));
    if (toFront) a[3][PR] = -Yshunt;
    a[3][V] = -Sd;
    if (pipe) {
      a[3][U2] = std::cos(theta);
      a[U2][PF] = 1.0;
      a[U2][U2] = -C(0.0, Z0 * std::sin(theta));
    }
  }

  const std::vector<C> x = Solve(a, b);
  const C pr = x[PR];
  const C pf = hasFront ? x[PF] : C(0.0);
  const C pDest = toFront ? pf : C(0.0);

  Result r;
  r.Zin = 1.0 / x[I];
  r.Ud = Sd * x[V];
  r.Urear = (pr - pDest) * YO;
  const C shuntFlow = (pr - pDest) * Yshunt;
  C frontOut;
  if (pipe) {
    frontOut = x[U2];
  } else if (hasFront) {
    frontOut = pf * YFo;
  } else {
    frontOut = r.Ud + (parallel ? C(0.0) : shuntFlow);
  }
  r.Ufront = frontOut;
  r.Uout = parallel ? frontOut + shuntFlow : frontOut;
  return r;
}

}  // namespace selvaran::reference
