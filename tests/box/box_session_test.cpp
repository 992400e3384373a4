// The session-file mechanism on plain byte records: creation, whole and short
// files, the backup of a damaged file, the deleted-during-the-run rule and a
// failed write.
#include "box/box_session.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
constexpr size_t kSize = 5;  // a small record keeps the byte checks readable

using testing_support::ReadBytes;
using testing_support::WriteBytes;

std::vector<uint8_t> Bytes(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
  return v;
}

class BoxSessionTest : public ::testing::Test {
 protected:
  size_t FilesInDir() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  testing_support::TempDir temp_;
  const fs::path& dir_ = temp_.Path();
  std::string path_ = (dir_ / "prog.ses").string();
  const std::vector<uint8_t> defaults_{9, 8, 7, 6, 5};
};

TEST_F(BoxSessionTest, MissingFileIsCreatedWithDefaults) {
  box::BoxSession s(path_, kSize);
  auto recs = s.Load(defaults_);
  ASSERT_EQ(recs.size(), 4u);
  for (const auto& r : recs) EXPECT_EQ(r, defaults_);
  std::vector<uint8_t> expected;
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), defaults_.begin(), defaults_.end());
  EXPECT_EQ(ReadBytes(path_), expected);
  EXPECT_FALSE(s.Damaged());
  EXPECT_TRUE(s.Error().empty());
  EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
}

TEST_F(BoxSessionTest, WholeFileRoundTripsWithoutBackup) {
  WriteBytes(path_, Bytes(20, 1));
  box::BoxSession s(path_, kSize);
  auto recs = s.Load(defaults_);
  EXPECT_EQ(s.RecordsLoaded(), 4u);
  EXPECT_EQ(recs[2], Bytes(5, 11));
  recs[1] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
  ASSERT_TRUE(s.Save(recs));
  auto bytes = ReadBytes(path_);
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 5, bytes.begin() + 10), recs[1]);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5), Bytes(5, 1));
  EXPECT_FALSE(fs::exists(s.BackupPath()));
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(BoxSessionTest, ReplacingKeepsThePermissionsAndTheLink) {
  // A private session file stays private.
  WriteBytes(path_, Bytes(20, 1));
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  {
    box::BoxSession s(path_, kSize);
    ASSERT_TRUE(s.Save(s.Load(defaults_)));
  }
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A session file that is a link to a file elsewhere: the file it names
  // receives the records, and the link stays a link.
  const fs::path elsewhere = dir_ / "kept" / "real.ses";
  fs::create_directories(elsewhere.parent_path());
  WriteBytes(elsewhere, Bytes(20, 1));
  const std::string linkPath = (dir_ / "linked.ses").string();
  fs::create_symlink(elsewhere, linkPath);
  box::BoxSession s(linkPath, kSize);
  auto recs = s.Load(defaults_);
  recs[3] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
  ASSERT_TRUE(s.Save(recs));
  EXPECT_TRUE(fs::is_symlink(linkPath));
  const auto bytes = ReadBytes(elsewhere);
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 15, bytes.end()), recs[3]);
  EXPECT_EQ(
      std::distance(fs::directory_iterator(elsewhere.parent_path()), fs::directory_iterator()),
      1);  // no temporary file left beside it
}

TEST_F(BoxSessionTest, DamagedFilesLoadWholeRecordsAndAreKeptAsBackup) {
  struct Case {
    size_t length;
    size_t wholeRecords;
  };
  for (Case c : {Case{0, 0}, Case{4, 0}, Case{12, 2}, Case{19, 3}, Case{23, 4}}) {
    SCOPED_TRACE(c.length);
    fs::remove(path_);
    fs::remove(path_ + ".bak");
    auto original = Bytes(c.length, 100);
    WriteBytes(path_, original);
    box::BoxSession s(path_, kSize);
    auto recs = s.Load(defaults_);
    EXPECT_TRUE(s.Damaged());
    EXPECT_EQ(s.RecordsLoaded(), c.wholeRecords);
    for (size_t i = 0; i < 4; ++i) {
      if (i < c.wholeRecords) {
        EXPECT_EQ(recs[i], Bytes(5, static_cast<uint8_t>(100 + 5 * i)));
      } else {
        EXPECT_EQ(recs[i], defaults_);
      }
    }
    EXPECT_EQ(ReadBytes(path_), original);  // loading never writes over it
    ASSERT_TRUE(s.Save(recs));
    EXPECT_EQ(ReadBytes(path_).size(), 20u);
    EXPECT_EQ(ReadBytes(s.BackupPath()), original);
  }
}

// A file removed while the program runs is written anew at the end, with the
// records of the run: one created at start, one found then, and the file a
// link names (the link stays).
TEST_F(BoxSessionTest, FileRemovedDuringTheRunIsWrittenAnew) {
  struct Case {
    const char* name;
    bool foundAtStart;
    bool throughALink;
  };
  const Case cases[] = {
      {"created at start", false, false},
      {"found at start", true, false},
      {"named by a link", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir temp;
    const fs::path real = temp.Path() / "real.ses";
    const fs::path path = c.throughALink ? temp.Path() / "linked.ses" : real;
    if (c.foundAtStart) WriteBytes(real, Bytes(20, 1));
    if (c.throughALink) fs::create_symlink("real.ses", path);
    box::BoxSession s(path.string(), kSize);
    auto recs = s.Load(defaults_);
    ASSERT_TRUE(fs::exists(real));
    fs::remove(real);
    recs[2] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    EXPECT_TRUE(s.Save(recs));
    EXPECT_TRUE(s.Recreated());
    EXPECT_TRUE(s.Error().empty());
    const auto bytes = ReadBytes(real);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 15), recs[2]);
    EXPECT_EQ(fs::is_symlink(path), c.throughALink);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()),
              c.throughALink ? 2 : 1);
  }
  // A file that is still there is no news.
  box::BoxSession s(path_, kSize);
  EXPECT_TRUE(s.Save(s.Load(defaults_)));
  EXPECT_FALSE(s.Recreated());
}

// A session file that is a link, dangling or through another link: the file
// it leads to is created, read and replaced, and a damaged one is kept
// beside it; the links stay. Links in a loop are neither read nor saved.
TEST_F(BoxSessionTest, LinksAreFollowedWhereTheyLead) {
  const fs::path elsewhere = dir_ / "kept";
  fs::create_directory(elsewhere);
  fs::create_symlink("kept/real.ses", dir_ / "first.ses");  // dangling
  fs::create_symlink("first.ses", path_);                   // a link to the link
  {
    box::BoxSession s(path_, kSize);
    s.Load(defaults_);
    EXPECT_TRUE(s.Error().empty()) << s.Error();
    EXPECT_TRUE(s.ReadProblem().empty());
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_TRUE(fs::is_symlink(dir_ / "first.ses"));
    EXPECT_EQ(ReadBytes(elsewhere / "real.ses").size(), 20u);
  }
  WriteBytes(elsewhere / "real.ses", Bytes(12, 1));  // damaged
  {
    box::BoxSession s(path_, kSize);
    auto recs = s.Load(defaults_);
    EXPECT_TRUE(s.Damaged());
    EXPECT_EQ(s.BackupPath(), (elsewhere / "real.ses.bak").string());
    ASSERT_TRUE(s.Save(recs));
    EXPECT_EQ(ReadBytes(elsewhere / "real.ses").size(), 20u);
    EXPECT_EQ(ReadBytes(elsewhere / "real.ses.bak"), Bytes(12, 1));
    EXPECT_TRUE(fs::is_symlink(path_));
  }
  // A loop of links.
  const std::string loop = (dir_ / "loop.ses").string();
  fs::create_symlink("other.ses", loop);
  fs::create_symlink("loop.ses", dir_ / "other.ses");
  box::BoxSession s(loop, kSize);
  auto recs = s.Load(defaults_);
  EXPECT_EQ(recs[0], defaults_);
  EXPECT_EQ(s.ReadProblem(), std::strerror(ELOOP));
  EXPECT_EQ(s.WriteProblem(), std::strerror(ELOOP));
  EXPECT_FALSE(s.Save(recs));
  EXPECT_NE(s.Error().find(std::strerror(ELOOP)), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(BoxSessionTest, FailedWriteIsReportedAndLeavesTheFile) {
  WriteBytes(path_, Bytes(20, 1));
  box::BoxSession s(path_, kSize);
  auto recs = s.Load(defaults_);
  recs[0] = defaults_;
  // A file-size limit makes the write fail like a full disk, even for root.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 8;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  bool saved = s.Save(recs);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_NE(s.Error().find("prog.ses"), std::string::npos);
  EXPECT_EQ(ReadBytes(path_), Bytes(20, 1));
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(BoxSessionTest, UnwritableTargetIsReported) {
  // A directory in the file's place: it exists, cannot be read as a file and
  // cannot be replaced; the run keeps defaults and reports the end write.
  fs::create_directory(path_);
  box::BoxSession s(path_, kSize);
  auto recs = s.Load(defaults_);
  EXPECT_TRUE(s.Damaged());
  EXPECT_EQ(recs[3], defaults_);
  EXPECT_FALSE(s.Save(recs));
  EXPECT_FALSE(s.Error().empty());
  EXPECT_TRUE(fs::is_directory(path_));
}

}  // namespace
