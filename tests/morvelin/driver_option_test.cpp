// --driver and --drivers of morvelin's export and plot.
#include <gtest/gtest.h>

#include "morvelin/export.h"
#include "tests/morvelin/harness.h"
#include "tests/support/driver_option_checks.h"

namespace morvelin_test {
namespace {

TEST(DriverOption, IsTheDriverTheProgramLoadsIntoEverySystem) {
  testing_support::driver_option::DriverOptionIsTheDriverTheProgramLoads<Session>(
      morvelin::ExportDefinition(), "M");
}

TEST(DriverOption, RefusesWhatItCannotFind) {
  testing_support::driver_option::DriverOptionRefusals(morvelin::ExportDefinition());
}

}  // namespace
}  // namespace morvelin_test
