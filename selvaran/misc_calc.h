// The values of the REAR BOX and FRONT BOX areas of the miscellaneous
// window, the rear chamber's combined loss QBS, and the front vent's tuning
// and length that the front box window converts between. Pure functions; the
// windows draw the results.
#pragma once
#include <string_view>

#include "box/misc_line.h"
#include "core/air.h"
#include "selvaran/system.h"

namespace selvaran {

// A line of a box area (box/misc_line.h).
using box::MiscLine;

// The rear chamber's combined loss 1/(1/QAS + 1/QLS + 1/QPS), without the
// QPS term for a Closed chamber; the stored Qs are used as they are (a
// lossless 99999 counts as 1/99999).
double RearQBS(const SystemSlot& s);
// The QBS line of the REAR BOX area ("QBS = ", " ∞" at 33333 or more).
MiscLine RearQBSLine(const SystemSlot& s);

// The second row of the REAR BOX area: the tuning of a PR chamber
// fP·√(1 + VP/VB), the vent length of a vented one in cm (VentLength with
// the vent's radius VD/2), the closed-box resonance fS·√(1 + VAS/VB).
// `ventTooShort` asks for the vent-length warning before the value is
// written (a vented chamber whose length is 0.01 cm or less).
struct RearBoxLine {
  MiscLine line;
  bool ventTooShort = false;
};
RearBoxLine RearBoxValue(const SystemSlot& s, const core::AirConditions& air);

// The two rows of the FRONT BOX area; `shown` is false without a front
// chamber (both rows are then blanked). A PR front shows QBF =
// 1/(1/QAF + 1/QPF) and the tuning fPF·√(1 + VPF/VBF); a vent front shows
// QBF = QAF and the vent length VLF in cm. QBF shows " ∞" when every Q it
// combines is lossless.
struct FrontBoxLines {
  bool shown = false;
  MiscLine qbf;
  MiscLine second;
};
FrontBoxLines FrontBoxValues(const SystemSlot& s);

// The Helmholtz resonance of the front chamber with its vent (VLF plus the
// end corrections 0.7315·VDF), the fBF the front box window shows, Hz.
double FrontVentTuning(const SystemSlot& s, double soundSpeed);

// The vent length VLF in m that tunes a front chamber of VBF m³ to fBF Hz
// with a vent of VDF m: the inverse of FrontVentTuning. It may be zero or
// negative for a vent too wide; `tooShort` then asks for the warning.
struct FrontVentLength {
  double VLF = 0.0;
  bool tooShort = false;
};
FrontVentLength FrontVentLengthFor(double fBF, double VBF, double VDF, double soundSpeed);

}  // namespace selvaran
