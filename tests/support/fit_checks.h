// A box program's `fit` subcommand: the shared fit, with the mass and VAS
// derived in the program's own air at its start, so that the driver window
// of that program shows the fitted mass for the VAS it is given.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "batch/args.h"
#include "batch/measurement_file.h"
#include "box/export.h"
#include "core/air.h"
#include "core/driver.h"
#include "core/impedance_fit.h"
#include "core/second_measurement.h"
#include "tests/support/export_run.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// A ZMA file of the fit's own model of `z` on 200 points from 10 Hz to 1 kHz.
inline void WriteModelZma(const std::filesystem::path& file, const core::ImpedanceFit& z) {
  std::ofstream out(file, std::ios::binary);
  for (int k = 0; k < 200; ++k) {
    const double f = 10.0 * std::pow(100.0, k / 199.0);
    const std::complex<double> v = core::FittedImpedance(z, f);
    out << batch::FormatNumber(f) << ' ' << batch::FormatNumber(std::abs(v)) << ' '
        << batch::FormatNumber(std::arg(v) * 180.0 / std::numbers::pi) << '\n';
  }
}

inline void FitDerivesInTheProgramsAir(const box::BoxProgramDef& def,
                                       const core::AirConditions& air) {
  TempDir dir;
  core::ImpedanceFit freeAir;
  freeAir.RE = 5.27, freeAir.fS = 35.5, freeAir.QMS = 2.1, freeAir.QES = 0.54, freeAir.K = 1e-3;
  core::ImpedanceFit loaded = freeAir;
  loaded.fS = 29.0, loaded.QMS = 2.1 * 35.5 / 29.0, loaded.QES = 0.54 * 35.5 / 29.0;
  WriteModelZma(dir.Path() / "free.zma", freeAir);
  WriteModelZma(dir.Path() / "mass.zma", loaded);
  const SubcommandRun r = RunBoxSubcommand(
      def, "fit",
      {"--zma=" + (dir.Path() / "free.zma").string(), "--sd=210", "--added-mass=12",
       "--mass-zma=" + (dir.Path() / "mass.zma").string(), "--format=json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["program"], def.program);

  const auto fitOf = [&](const char* name) {
    const batch::Measurement m =
        *batch::ReadMeasurement((dir.Path() / name).string(), batch::MeasurementKind::Impedance)
             .measurement;
    return *core::FitImpedance({m.frequency, m.value, m.phase, m.hasPhase},
                               core::CoilModel::Inductance)
                .fit;
  };
  const core::MassOutcome mass =
      core::FromAddedMass(fitOf("free.zma"), fitOf("mass.zma"), 12.0, 210.0, air);
  EXPECT_EQ(j["parameters"]["VAS"]["value"].get<double>(), mass.values->VAS);
  // The program's driver window, given the VAS, shows the fitted mass.
  core::DriverData d;
  d.fS = j["parameters"]["fS"]["value"].get<double>();
  d.VAS = mass.values->VAS;
  d.SD = 210.0;
  EXPECT_NEAR(core::ComputeDriverDerived(d, air).MMS / mass.values->MMS, 1.0, 1e-14);
  EXPECT_EQ(j["derived"]["MMS"]["value"].get<double>(),
            core::ComputeDriverDerived(d, air).MMS * 1000.0);
}

}  // namespace testing_support
