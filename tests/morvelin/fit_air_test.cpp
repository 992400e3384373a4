// morvelin fit derives the driver's mass and VAS in morvelin's own air.
#include <gtest/gtest.h>

#include "core/air.h"
#include "morvelin/export.h"
#include "tests/support/fit_checks.h"

namespace morvelin_test {
namespace {

TEST(FitCommand, DerivesTheMassAndVasInTheProgramsAir) {
  testing_support::FitDerivesInTheProgramsAir(morvelin::ExportDefinition(),
                                              core::MorvelinDefaultAir());
}

}  // namespace
}  // namespace morvelin_test
