// vortamen export on bad input: wrong command lines end with status 2 and
// one line naming the option, an output that cannot be written with status
// 1 leaving the old file as it was, and damaged session values are exported
// as null or left out with status 0. No run writes a session file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "tests/support/export_run.h"
#include "tests/vortamen/export_harness.h"

namespace vortamen_test {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(ExportErrors, WrongCommandLinesWriteNothing) {
  // The built-in driver's PE is 80 W; a closed box has no PR graph (R).
  ASSERT_EQ(vortamen::DefaultSystem().driver.PE, 80.0);
  testing_support::ExpectRefusedWritingNothing(vortamen::ExportDefinition(), "export",
                                               testing_support::WrongExportLines(80));
}

// A write that fails leaves the file that was there untouched: the result is
// written beside it first (here that place is taken by a folder); one that
// succeeds replaces it.
TEST(ExportErrors, FailedWriteKeepsTheOldFile) {
  testing_support::ExpectFailedWriteKeepsTheOldFile(vortamen::ExportDefinition(), "export", {},
                                                    "--output=");
}

TEST(ExportErrors, MissingSessionFileIsTheDefaultsAndStaysMissing) {
  TempDir dir;
  const fs::path ses = dir.Path() / "none.ses";
  const ExportRun withFile = Export({"--session=" + ses.string(), "--format=json"});
  ASSERT_EQ(withFile.status, 0);
  EXPECT_FALSE(fs::exists(ses));
  WriteExportSession(ses, {});
  EXPECT_EQ(Export({"--session=" + ses.string(), "--format=json"}).out, withFile.out);
}

TEST(ExportErrors, DamagedValuesAreNullOrLeftOut) {
  TempDir dir;
  const fs::path ses = dir.Path() / "bad.ses";
  vortamen::SystemSlot nanDriver = vortamen::DefaultSystem();
  nanDriver.driver.QES = std::numeric_limits<double>::quiet_NaN();
  vortamen::SystemSlot outOfRange = vortamen::DefaultSystem();
  outOfRange.BoxType = 9;      // counts as closed
  outOfRange.eq.EqOrder = 77;  // counts as 3
  outOfRange.VB = -5.0;
  outOfRange.driver.PE = std::numeric_limits<double>::infinity();
  WriteExportSession(ses, {nanDriver, outOfRange});

  const ExportRun json = Export({"--session=" + ses.string(), "--systems=AB", "--format=json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  const auto& a = j["systems"][0];
  EXPECT_TRUE(a["inputs"]["QES"]["value"].is_null());
  EXPECT_TRUE(a["derived"]["QTS"]["value"].is_null());
  for (const auto& v : a["curves"]["SPL"]["values"]) EXPECT_TRUE(v.is_null());
  EXPECT_EQ(j["systems"][1]["inputs"]["BoxType"]["value"], 9);
  EXPECT_TRUE(j["systems"][1]["derived"].contains("fC"));

  const ExportRun frd = Export({"--session=" + ses.string(), "--format=frd"});
  EXPECT_EQ(frd.out.find('\n', frd.out.rfind("* ")), frd.out.size() - 1)
      << "only comment lines: " << frd.out;
  // A PE of infinity sets no limit on the drive.
  testing_support::ExportsOfDamagedSession(vortamen::ExportDefinition(), ses);
  EXPECT_FALSE(fs::exists(dir.Path() / "vortamen.ses"));
}

}  // namespace
}  // namespace vortamen_test
