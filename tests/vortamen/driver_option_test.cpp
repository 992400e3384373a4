// --driver and --drivers of vortamen's export and plot.
#include <gtest/gtest.h>

#include "tests/support/driver_option_checks.h"
#include "tests/vortamen/harness.h"
#include "vortamen/export.h"

namespace vortamen_test {
namespace {

TEST(DriverOption, IsTheDriverTheProgramLoadsIntoEverySystem) {
  testing_support::driver_option::DriverOptionIsTheDriverTheProgramLoads<Session>(
      vortamen::ExportDefinition(), "M");
}

TEST(DriverOption, RefusesWhatItCannotFind) {
  testing_support::driver_option::DriverOptionRefusals(vortamen::ExportDefinition());
}

}  // namespace
}  // namespace vortamen_test
