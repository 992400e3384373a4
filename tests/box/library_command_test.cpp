// `PROGRAM library`: the driver library listed as text (one driver a line,
// the driver window's values with its decimals) or as JSON (every value
// exactly), each problem one line on stderr with the good drivers listed.
#include "box/library_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/driver_library_keys.h"

namespace {

namespace fs = std::filesystem;
namespace keys = testing_support::library_keys;

// What one run left behind. The two streams stay apart so that a test can tell the listing from
// the problem lines.
struct Listed {
  int status;
  std::string out, err;
};

Listed ListLibrary(const std::vector<std::string>& args) {
  // The views point into the strings of args, which outlive the call below.
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  // The first argument is the program name that starts every problem line expected below. Both
  // streams are in memory, so nothing reaches the test's own output.
  const int status = box::RunLibrary("vortamen", views, out, err);
  return {status, out.str(), err.str()};
}

TEST(LibraryCommand, ListsEveryDriverAsTextAndAsJson) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "drivers.json";
  // Kept in a variable because the JSON half compares each field with it, while the text half sees
  // rounded values.
  const core::DriverData woofer = keys::OddDriver("Woofer 8", 0.0);
  keys::WriteLibrary(file, {woofer, keys::OddDriver("été", 10.0)});
  const Listed text = ListLibrary({"--drivers=" + file.string()});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err, "");
  // The name column is padded by characters, not bytes: "été" is three characters in five bytes,
  // and its 48.1 still stands under the 38.1 of "Woofer 8".
  EXPECT_EQ(text.out,
            "ID                fS    VAS    QES    QMS     RE     SD     PE   xmax  library\n"
            "Woofer 8        38.1   10.3  0.412  3.571   5.88  201.0   77.7   4.44  user\n"
            "été             48.1   20.3  0.512  4.571   6.88  211.0   87.7   5.44  user\n");
  // The path is a separate argument here and was joined with "=" above, so both spellings of the
  // option are covered.
  const Listed json = ListLibrary({"--drivers", file.string(), "--format=json"});
  EXPECT_EQ(json.status, 0);
  const nlohmann::json j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j["drivers"].size(), 2u);
  const nlohmann::json& w = j["drivers"][0];
  EXPECT_EQ(w["ID"], "Woofer 8");
  // Each table entry pairs a JSON key with a member pointer, so a field added to kLibraryFields is
  // checked here too. The comparison is exact: a value rounded as in the text listing would fail.
  for (const box::LibraryField& f : box::kLibraryFields)
    EXPECT_EQ(w[std::string(f.name)].get<double>(), woofer.*f.value) << f.name;
  EXPECT_EQ(w["library"], "user");
  EXPECT_TRUE(j["problems"].empty());
}

TEST(LibraryCommand, AProblemIsOneLineAndTheGoodDriversAreListed) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "drivers.json";
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // run reads it. Driver A has only fS, yet gives one line, naming VAS alone.
  std::ofstream(file) << R"({"drivers": [{"ID": "A", "fS": 1}, {"ID": "B", "fS": 40, "VAS": 28,
      "QES": 0.4, "QMS": 9, "RE": 6, "SD": 220, "PE": 80, "xmax": 4}]})";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  // Still printed when no driver could be listed, but not when the command line itself is refused.
  const std::string head =
      "ID                fS    VAS    QES    QMS     RE     SD     PE   xmax  library\n";
  // Status 1 goes with a library that could not be read in full, 2 with a wrong option, which
  // leaves the listing empty.
  const std::vector<Case> cases{
      {{"--drivers=" + file.string()},
       1,
       head + "B               40.0   28.0  0.400  9.000   6.00  220.0   80.0   4.00  user\n",
       "vortamen library: " + file.string() + ": driver 1 (\"A\"): VAS is missing; left out\n"},
      {{"--drivers=" + (dir.Path() / "none.json").string()},
       1,
       head,
       "vortamen library: " + (dir.Path() / "none.json").string() +
           ": cannot be read: no such file\n"},
      {{"--drivers=" + dir.Path().string()},
       1,
       head,
       "vortamen library: " + dir.Path().string() + ": cannot be read: Is a directory\n"},
      {{"--format=csv"},
       2,
       "",
       "vortamen library: --format accepts text|json, not 'csv' (try --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Listed r = ListLibrary(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
