// selvaran fit derives the driver's mass and VAS in selvaran's own air.
#include <gtest/gtest.h>

#include "core/air.h"
#include "selvaran/export.h"
#include "tests/support/fit_checks.h"

namespace selvaran_test {
namespace {

TEST(FitCommand, DerivesTheMassAndVasInTheProgramsAir) {
  testing_support::FitDerivesInTheProgramsAir(selvaran::ExportDefinition(), core::DefaultAir());
}

}  // namespace
}  // namespace selvaran_test
