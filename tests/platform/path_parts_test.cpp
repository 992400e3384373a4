// The folder of a path, in both forms: the one to open and check, and the
// prefix that names a file beside it.
#include "platform/path_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathParts, FolderOfAPath) {
  struct Case {
    std::string path, directory, folder;
  };
  const Case cases[] = {
      {"vortamen.ses", ".", ""},
      {"/vortamen.ses", "/", "/"},
      {"dir/vortamen.ses", "dir", "dir/"},
      {"/home/me/a.csv", "/home/me", "/home/me/"},
      {"dir/", "dir", "dir/"},
      {"a//b", "a/", "a//"},
      {"", ".", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::DirectoryOf(c.path), c.directory);
    EXPECT_EQ(platform::FolderOf(c.path), c.folder);
  }
}

}  // namespace
