// The --save-plots folder made ready at start: made when missing, refused
// with the reason when it cannot hold files, left as it was found.
#include "platform/plot_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(PlotFolder, MadeWhenMissingRefusedWhenItCannotHoldFiles) {
  const testing_support::TempDir dir;
  const fs::path file = dir.Path() / "file";
  { std::ofstream(file) << "x"; }
  struct Case {
    const char* name;
    fs::path folder;
    std::string problem;  // how the reason begins; empty: ready
  };
  const Case cases[] = {
      {"missing, with its parents", dir.Path() / "a" / "b", ""},
      {"there already", dir.Path(), ""},
      {"a file", file, "cannot create " + file.string() + ": "},
      {"under a file", file / "plots", "cannot create " + (file / "plots").string() + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = platform::PreparePlotFolder(c.folder.string());
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "");
      EXPECT_TRUE(fs::is_directory(c.folder));
    } else {
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
      EXPECT_GT(problem.size(), c.problem.size());  // with the reason
    }
  }
  // Nothing is left behind by the check.
  EXPECT_TRUE(fs::is_empty(dir.Path() / "a" / "b"));
}

}  // namespace
