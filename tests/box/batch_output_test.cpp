// A result is put in place in one step whatever was at its path: nothing, a
// file (another name for the old file keeps the old text), a link (replaced
// itself, its target untouched); a folder there is refused and kept. No
// temporary file is left beside it either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/output.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

size_t Entries(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(ResultFile, PutInPlaceOverWhateverIsThere) {
  struct Case {
    const char* name;
    void (*before)(const fs::path& dir, const fs::path& out);
    size_t entriesBefore;  // in the folder, the path's own included
    const char* other;     // a file beside that keeps its text, or null
    const char* otherText;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}, 0, nullptr, nullptr},
      {"a file", [](const fs::path&, const fs::path& out) { Write(out, "old"); }, 1, nullptr,
       nullptr},
      {"a file with a second name",
       [](const fs::path& dir, const fs::path& out) {
         Write(out, "old");
         fs::create_hard_link(out, dir / "second");
       },
       2, "second", "old"},
      {"a link to a file",
       [](const fs::path& dir, const fs::path& out) {
         Write(dir / "target", "target");
         fs::create_symlink(dir / "target", out);
       },
       2, "target", "target"},
      {"a dangling link",
       [](const fs::path& dir, const fs::path& out) { fs::create_symlink(dir / "none", out); }, 1,
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path out = dir.Path() / "result.csv";
    c.before(dir.Path(), out);
    ASSERT_EQ(Entries(dir.Path()), c.entriesBefore);
    std::ostringstream unused;
    batch::ResultFile file(out.string(), unused);
    EXPECT_TRUE(file.Write("new "));
    EXPECT_TRUE(file.Write("text\n"));
    EXPECT_EQ(file.Commit(), "");
    EXPECT_FALSE(fs::is_symlink(out));
    EXPECT_EQ(Read(out), "new text\n");
    EXPECT_EQ(Entries(dir.Path()), std::max<size_t>(c.entriesBefore, 1));
    if (c.other != nullptr) {
      EXPECT_EQ(Read(dir.Path() / c.other), c.otherText);
    }
    EXPECT_EQ(unused.str(), "");
  }
}

TEST(ResultFile, FolderAtThePathIsRefusedAndKept) {
  testing_support::TempDir dir;
  const fs::path out = dir.Path() / "result.csv";
  fs::create_directory(out);
  Write(out / "inside", "kept");
  std::ostringstream unused;
  // Refused at the start, and also when the folder appears while the result
  // is written.
  {
    batch::ResultFile file(out.string(), unused);
    file.Write("new");
    const std::string failure = file.Commit();
    EXPECT_NE(failure.find(out.string()), std::string::npos) << failure;
  }
  {
    fs::remove_all(out);
    batch::ResultFile file(out.string(), unused);
    EXPECT_TRUE(file.Write("new"));
    fs::create_directory(out);
    Write(out / "inside", "kept");
    const std::string failure = file.Commit();
    EXPECT_NE(failure.find(out.string()), std::string::npos) << failure;
  }
  EXPECT_TRUE(fs::is_directory(out));
  EXPECT_EQ(Read(out / "inside"), "kept");
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

// A result given up before it is committed leaves nothing, and the file
// that was there as it was.
TEST(ResultFile, UncommittedResultLeavesTheOldFile) {
  testing_support::TempDir dir;
  const fs::path out = dir.Path() / "result.csv";
  Write(out, "old");
  std::ostringstream unused;
  {
    batch::ResultFile file(out.string(), unused);
    EXPECT_TRUE(file.Write("half of a"));
  }
  EXPECT_EQ(Read(out), "old");
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

}  // namespace
