// `vortamen sweep --driver=ID`: the library's driver in place of the
// system's, each of its values as its own option would give it, and the
// driver options on top of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/args.h"
#include "box/driver_library.h"
#include "tests/support/driver_library_keys.h"
#include "tests/vortamen/sweep_harness.h"

namespace vortamen_test {
namespace {

namespace keys = testing_support::library_keys;
using testing_support::TempDir;

TEST(SweepDriver, IsTheDriverItsValuesGiveAndTheDriverOptionsChangeIt) {
  TempDir dir;
  const auto library = dir.Path() / "drivers.json";
  const core::DriverData d = keys::OddDriver("Woofer", 0.5);
  keys::WriteLibrary(library, {d});
  const std::vector<std::string> sweep{"--type=vented", "--vb=20:40:10", "--fb=30:40:5",
                                       BuiltInSession(dir.Path())};
  std::vector<std::string> byValues = sweep;
  for (const auto& [option, value] : std::vector<std::pair<std::string, double>>{{"fs", d.fS},
                                                                                 {"vas", d.VAS},
                                                                                 {"qes", d.QES},
                                                                                 {"qms", d.QMS},
                                                                                 {"re", d.RE},
                                                                                 {"sd", d.SD},
                                                                                 {"pe", d.PE},
                                                                                 {"xmax", d.xmax}})
    byValues.push_back("--" + option + "=" + batch::FormatNumber(value));
  std::vector<std::string> byDriver = sweep;
  byDriver.insert(byDriver.end(), {"--driver=Woofer", "--drivers=" + library.string()});
  const SweepResult want = Sweep(byValues), got = Sweep(byDriver);
  ASSERT_EQ(got.status, 0) << got.err;
  // The same rows; the header block names the driver the rows are of.
  EXPECT_EQ(WithoutComments(got.out), WithoutComments(want.out));
  EXPECT_NE(got.out.find("# driver: {\"id\":\"Woofer\","), std::string::npos) << got.out;
  EXPECT_EQ(got.err, want.err);
  EXPECT_NE(WithoutComments(got.out),
            WithoutComments(Sweep(sweep).out));  // the session's driver is another

  // A driver option changes the library's driver further.
  byValues.push_back("--qes=0.5");
  byDriver.push_back("--qes=0.5");
  EXPECT_EQ(WithoutComments(Sweep(byDriver).out), WithoutComments(Sweep(byValues).out));

  const SweepResult unknown = Sweep({"--type=closed", "--vb=20", "--driver=Tweeter",
                                     "--drivers=" + library.string(), BuiltInSession(dir.Path())});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "vortamen sweep: --driver accepts the ID of a driver in the library (" +
                             library.string() + "), not 'Tweeter'\n");
}

}  // namespace
}  // namespace vortamen_test
