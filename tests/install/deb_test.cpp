// `make deb` as CPack builds it from this build: the package's control
// fields, and every program it holds runs from a scratch root made with
// dpkg -x.
#include <gtest/gtest.h>

#include <string>

#include "shell.h"
#include "tests/support/temp_dir.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;

TEST(Deb, InstallsIntoAScratchRootWhereEveryProgramRuns) {
  testing_support::TempDir scratch;
  const fs::path out = scratch.Path() / "out";
  // Fatal on failure, since every later check reads the package this writes; -B puts it in the
  // scratch folder, which goes away with the test.
  ASSERT_EQ(RunShell("cpack -G DEB --config " + Quote((BuildDir() / "CPackConfig.cmake").string()) +
                     " -B " + Quote(out.string()) + " >/dev/null")
                .status,
            0);
  std::string arch = RunShell("dpkg --print-architecture").output;
  // Drops the trailing newline: in "amd64\n" the last other character is at 4, so erasing starts
  // at 5. With no output, npos + 1 wraps to 0 and the string stays empty.
  arch.erase(arch.find_last_not_of('\n') + 1);
  const fs::path package = out / ("loudspeaker-suite_" SUITE_VERSION "_" + arch + ".deb");
  ASSERT_TRUE(fs::exists(package)) << package;

  // Asked for a single field, dpkg-deb prints its value without the name. Only newlines at the end
  // are cut, so a field of several lines keeps its inner ones.
  auto field = [&](const char* name) {
    std::string v = RunShell("dpkg-deb -f " + Quote(package.string()) + " " + name).output;
    v.erase(v.find_last_not_of('\n') + 1);
    return v;
  };
  EXPECT_EQ(field("Package"), "loudspeaker-suite");
  EXPECT_EQ(field("Version"), SUITE_VERSION);
  EXPECT_EQ(field("Architecture"), arch);
  // The dependencies come from the programs' shared libraries.
  EXPECT_NE(field("Depends").find("libc6"), std::string::npos) << field("Depends");
  EXPECT_NE(field("Depends").find("libpng"), std::string::npos) << field("Depends");
  // A short description and a long one below it.
  const std::vector<std::string> description = Lines(field("Description"));
  // At least the short line and two lines below it; stopping here also keeps description[0] in
  // range.
  ASSERT_GE(description.size(), 3u);
  EXPECT_FALSE(description[0].empty());
  for (size_t i = 1; i < description.size(); ++i) {
    EXPECT_TRUE(description[i].starts_with(" ")) << description[i];
    // The 80 bytes include the leading blank, which leaves 79 for the text.
    EXPECT_LE(description[i].size(), 80u) << description[i];
  }

  const fs::path root = scratch.Path() / "root";
  // Extracts the files only: no maintainer scripts run and the package database is untouched, so
  // root is not needed.
  ASSERT_EQ(RunShell("dpkg -x " + Quote(package.string()) + " " + Quote(root.string())).status, 0);
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    const std::string p(program);
    const CommandResult r =
        RunShell(Quote((root / "usr/bin" / p).string()) + " --version </dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.output.starts_with(p + " " SUITE_VERSION)) << r.output;
    EXPECT_TRUE(fs::exists(root / "usr/share/man/man1" / (p + ".1.gz")));
    EXPECT_TRUE(fs::exists(root / "usr/share/bash-completion/completions" / p));
  }
  EXPECT_TRUE(fs::exists(root / "usr/share/doc/loudspeaker-suite/README.md"));
  EXPECT_TRUE(fs::exists(root / "usr/share/loudspeaker-suite/drivers.json"));
}

}  // namespace
}  // namespace install_test
