// --driver and --drivers of selvaran's export and plot.
#include <gtest/gtest.h>

#include "selvaran/export.h"
#include "tests/selvaran/harness.h"
#include "tests/support/driver_option_checks.h"

namespace selvaran_test {
namespace {

TEST(DriverOption, IsTheDriverTheProgramLoadsIntoEverySystem) {
  testing_support::driver_option::DriverOptionIsTheDriverTheProgramLoads<Session>(
      selvaran::ExportDefinition(), "M");
}

TEST(DriverOption, RefusesWhatItCannotFind) {
  testing_support::driver_option::DriverOptionRefusals(selvaran::ExportDefinition());
}

}  // namespace
}  // namespace selvaran_test
