// vortamen fit derives the driver's mass and VAS in vortamen's own air.
#include <gtest/gtest.h>

#include "core/air.h"
#include "tests/support/fit_checks.h"
#include "vortamen/export.h"

namespace vortamen_test {
namespace {

TEST(FitCommand, DerivesTheMassAndVasInTheProgramsAir) {
  testing_support::FitDerivesInTheProgramsAir(vortamen::ExportDefinition(), core::DefaultAir());
}

}  // namespace
}  // namespace vortamen_test
