// The file a save replaces, its symbolic links followed as open(2) follows
// them: links absolute and relative, chains, a dangling last link, as many
// links as the kernel takes and one more, a loop.
#include "platform/file_replace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& p) {
  std::ofstream(p) << "x";
}

// `count` links in a row, "link1" to "link2" and so on, the last to `end`.
void Chain(const fs::path& dir, int count, const std::string& end) {
  for (int i = 1; i <= count; ++i)
    fs::create_symlink(i == count ? end : "link" + std::to_string(i + 1),
                       dir / ("link" + std::to_string(i)));
}

TEST(FileToReplace, FollowsLinksAsOpenDoes) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir);
    const char* path;      // below the folder
    const char* expected;  // below the folder; null: no file, `error` set
    int error;
  };
  const Case cases[] = {
      {"a file", [](const fs::path& d) { Touch(d / "file"); }, "file", "file", 0},
      {"nothing", [](const fs::path&) {}, "none", "none", 0},
      {"an absolute link",
       [](const fs::path& d) {
         Touch(d / "target");
         fs::create_symlink(d / "target", d / "link");
       },
       "link", "target", 0},
      {"a relative link to a relative link in a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         Touch(d / "sub" / "target");
         fs::create_symlink("target", d / "sub" / "hop");
         fs::create_symlink("sub/hop", d / "link");
       },
       "link", "sub/target", 0},
      {"a relative link up a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         Touch(d / "up");
         fs::create_symlink("../up", d / "sub" / "link");
       },
       "sub/link", "sub/../up", 0},
      {"a dangling link", [](const fs::path& d) { fs::create_symlink("made", d / "link"); }, "link",
       "made", 0},
      {"40 links, as many as open follows",
       [](const fs::path& d) {
         Touch(d / "end");
         Chain(d, 40, "end");
       },
       "link1", "end", 0},
      {"41 links", [](const fs::path& d) { Chain(d, 41, "end"); }, "link1", nullptr, ELOOP},
      {"a loop",
       [](const fs::path& d) {
         fs::create_symlink("b", d / "a");
         fs::create_symlink("a", d / "b");
       },
       "a", nullptr, ELOOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing_support::TempDir dir;
    c.make(dir.Path());
    int err = 0;
    const std::optional<std::string> got =
        platform::FileToReplace((dir.Path() / c.path).string(), err);
    if (c.expected == nullptr) {
      EXPECT_FALSE(got.has_value()) << *got;
      EXPECT_EQ(err, c.error);
      continue;
    }
    ASSERT_TRUE(got.has_value()) << std::strerror(err);
    EXPECT_EQ(*got, (dir.Path() / c.expected).string());
    // The name stands for what open(2) reaches through the links.
    std::error_code ec;
    EXPECT_EQ(fs::exists(*got), fs::exists(dir.Path() / c.path, ec));
    if (fs::exists(*got)) {
      EXPECT_TRUE(fs::equivalent(*got, dir.Path() / c.path));
    }
  }
}

// A link named without a folder, its target too: the target's name alone,
// as given, relative to the current folder.
TEST(FileToReplace, LinkWithoutAFolderNamesItsTargetAlone) {
  const testing_support::TempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  Touch("target");
  fs::create_symlink("target", "link");
  int err = 0;
  const std::optional<std::string> got = platform::FileToReplace("link", err);
  fs::current_path(before);
  ASSERT_TRUE(got.has_value()) << std::strerror(err);
  EXPECT_EQ(*got, "target");
}

}  // namespace
