// The default record of morvelin written out field by field at its offsets,
// as the table of the record gives it, without the program's encoder.
#pragma once
#include "tests/support/record_layout.h"

namespace morvelin_test {

inline testing_support::RecordLayout DefaultLayout() {
  return testing_support::RecordLayout(259)
      .Text("ID", 0, 15, "Default")
      .Real("RE", 15, 5.27)
      .Real("fS", 23, 35.5)
      .Real("VAS", 31, 52.1)
      .Real("QES", 39, 0.54)
      .Real("QMS", 47, 2.1)
      .Real("SD", 55, 210.0)
      .Real("PE", 63, 100.0)
      .Real("xmax", 71, 4.0)
      .Real("CMS", 79, 0.00085)
      .Real("MMS", 87, 0.0238)
      .Real("RMS", 95, 2.53)
      .Real("Bl", 103, 7.2)
      .Real("Sns", 111, 88.3)
      .Byte("LineEnd", 119, 1)
      .Word("EqOrder", 120, 0)
      .Real("Cr1", 122, 20.0)
      .Real("Cr2", 130, 20.0)
      .Real("Dmp", 138, 1.414213562373095)
      .Byte("PassiveType", 146, 0)
      .Real("L", 147, 0.001)
      .Real("C", 155, 0.0001)
      .Real("FiberDiameter", 163, 0.0000225)
      .Real("rhof", 171, 900.0)
      .Real("DragA", 179, 27.0)
      .Real("DragExp", 187, 1.4)
      .Real("LineLength", 195, 1.2)
      .Real("PackingDensity", 203, 8.0)
      .Real("Flare", 211, 1.0)
      .Real("CouplingVolume", 219, 0.0)
      .Real("S0", 227, 0.022)
      .Real("cL", 235, 300.0)
      .Real("Porosity", 243, 1.0)
      .Real("rhoL", 251, 1.18);
}

}  // namespace morvelin_test
