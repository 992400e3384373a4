// `make install` and `make uninstall` as their scripts run them on this
// build: what lands where, and that uninstalling takes exactly that away.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "shell.h"
#include "tests/support/temp_dir.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;

// The files an install puts under `prefix` (relative, without its leading /).
std::vector<std::string> ExpectedFiles(const std::string& prefix) {
  std::vector<std::string> files;
  for (std::string_view program : kPrograms) {
    const std::string p(program);
    files.push_back(prefix + "/bin/" + p);
    files.push_back(prefix + "/share/bash-completion/completions/" + p);
    files.push_back(prefix + "/share/man/man1/" + p + ".1.gz");
  }
  files.push_back(prefix + "/share/doc/loudspeaker-suite/README.md");
  files.push_back(prefix + "/share/loudspeaker-suite/drivers.json");
  std::sort(files.begin(), files.end());
  return files;
}

class InstallTest : public ::testing::Test {
 protected:
  fs::path Root() const { return scratch_.Path() / "root"; }
  fs::path Record() const { return scratch_.Path() / "installed_files.txt"; }

  int Install(const std::string& prefix) {
    return RunShell("DESTDIR=" + Quote(Root().string()) +
                    " cmake -DBUILD=" + Quote(BuildDir().string()) + " -DPREFIX=" + Quote(prefix) +
                    " -DRECORD=" + Quote(Record().string()) + " -P " +
                    Quote((SourceDir() / "packaging" / "install.cmake").string()) + " >/dev/null")
        .status;
  }
  int Uninstall() {
    return RunShell("cmake -DRECORD=" + Quote(Record().string()) + " -P " +
                    Quote((SourceDir() / "packaging" / "uninstall.cmake").string()) + " >/dev/null")
        .status;
  }

  testing_support::TempDir scratch_;
};

TEST_F(InstallTest, PutsExactlyTheExpectedFilesInPlaceAndUninstallLeavesNothing) {
  struct Case {
    const char* prefix;
    const char* existing;  // a folder that is there before the install
  };
  for (const Case& c : {Case{"/usr/local", "usr/local/bin"}, Case{"/opt/speakers", "opt"}}) {
    SCOPED_TRACE(c.prefix);
    fs::create_directories(Root() / c.existing);
    ASSERT_EQ(Install(c.prefix), 0);
    EXPECT_EQ(Tree(Root()), ExpectedFiles(std::string(c.prefix).substr(1)));

    const fs::path prefix = Root() / std::string(c.prefix).substr(1);
    for (std::string_view program : kPrograms) {
      SCOPED_TRACE(program);
      const std::string p(program);
      const fs::path bin = prefix / "bin" / p;
      const auto perms = fs::status(bin).permissions();
      EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
      // Stripped, as the Debian package has it: no symbols, no debug
      // information; and it still runs.
      EXPECT_NE(RunShell("file -b " + Quote(bin.string())).output.find(", stripped"),
                std::string::npos);
      EXPECT_EQ(RunShell("readelf -S " + Quote(bin.string()) + " | grep -c '\\.debug_\\|\\.symtab'")
                    .output,
                "0\n");
      EXPECT_EQ(RunShell(Quote(bin.string()) + " --version").output.rfind(p + " ", 0), 0u);
      EXPECT_EQ(ReadText(prefix / "share/bash-completion/completions" / p),
                ReadText(SourceDir() / "completion/loudspeaker-suite.bash"));
      // man finds the page by the program's name under the prefix.
      const std::string man = RunShell("MANWIDTH=80 LC_ALL=C.UTF-8 man -M " +
                                       Quote((prefix / "share/man").string()) + " " + p + " 2>&1")
                                  .output;
      EXPECT_NE(man.find("NAME\n       " + p + " - "), std::string::npos) << man;
      EXPECT_EQ(RunShell("gzip -dc " + Quote((prefix / "share/man/man1" / (p + ".1.gz")).string()))
                    .output,
                ReadText(BuildDir() / "man" / (p + ".1")));
    }
    EXPECT_EQ(ReadText(prefix / "share/doc/loudspeaker-suite/README.md"),
              ReadText(SourceDir() / "README.md"));
    // The installed programs find the installed driver library beside their
    // folder, whatever the prefix.
    EXPECT_EQ(ReadText(prefix / "share/loudspeaker-suite/drivers.json"),
              ReadText(SourceDir() / "data/drivers.json"));
    const std::string listed =
        RunShell("HOME=" + Quote(scratch_.Path().string()) +
                 " XDG_DATA_HOME= " + Quote((prefix / "bin/morvelin").string()) + " library")
            .output;
    EXPECT_NE(listed.find("\nGeneric 8 "), std::string::npos) << listed;
    EXPECT_NE(listed.find("  installed\n"), std::string::npos) << listed;

    ASSERT_EQ(Uninstall(), 0);
    // Only the folder that was there before is left, and the record is gone.
    std::vector<std::string> left;
    for (fs::path p = c.existing; !p.empty(); p = p.parent_path()) left.insert(left.begin(), p);
    EXPECT_EQ(Tree(Root(), true), left);
    EXPECT_FALSE(fs::exists(Record()));
    fs::remove_all(Root());
  }
}

// A second install over the first adds nothing to take away, and one
// uninstall still removes the folders the first one made.
// The user's library is XDG_DATA_HOME's, else HOME's .local/share; a
// program run from the build finds the examples the build copied beside it.
TEST_F(InstallTest, TheProgramsFindTheUsersAndTheInstalledLibrary) {
  const fs::path xdg = scratch_.Path() / "xdg", home = scratch_.Path() / "home";
  const std::string entry =
      R"({"drivers": [{"ID": "Mine", "fS": 40, "VAS": 28, "QES": 0.4, "QMS": 9, "RE": 6,)"
      R"( "SD": 220, "PE": 80, "xmax": 4}]})";
  fs::create_directories(xdg / "loudspeaker-suite");
  fs::create_directories(home / ".local/share/loudspeaker-suite");
  std::ofstream(xdg / "loudspeaker-suite/drivers.json") << entry;
  std::string other = entry;
  other.replace(other.find("Mine"), 4, "Home");
  std::ofstream(home / ".local/share/loudspeaker-suite/drivers.json") << other;
  const std::string program = Quote((BuildDir() / "vortamen/vortamen").string());
  struct Case {
    std::string env;
    std::string mine;  // the user's driver listed
  };
  for (const Case& c :
       {Case{"XDG_DATA_HOME=" + Quote(xdg.string()) + " HOME=" + Quote(home.string()), "Mine"},
        Case{"XDG_DATA_HOME=relative HOME=" + Quote(home.string()), "Home"},
        Case{"XDG_DATA_HOME= HOME=" + Quote(home.string()), "Home"}}) {
    SCOPED_TRACE(c.env);
    const CommandResult r = RunShell(c.env + " " + program + " library");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("\n" + c.mine + " "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nGeneric 12 "), std::string::npos) << r.output;
  }
}

TEST_F(InstallTest, InstallingTwiceIsUndoneByOneUninstall) {
  ASSERT_EQ(Install("/usr"), 0);
  ASSERT_EQ(Install("/usr"), 0);
  EXPECT_EQ(Tree(Root()), ExpectedFiles("usr"));
  ASSERT_EQ(Uninstall(), 0);
  EXPECT_EQ(Tree(Root(), true), std::vector<std::string>{});
}

// Uninstalling takes away what was installed and nothing else: a file the
// user put into one of the suite's folders keeps that folder.
TEST_F(InstallTest, UninstallKeepsWhatItDidNotInstall) {
  ASSERT_EQ(Install("/usr/local"), 0);
  const fs::path doc = Root() / "usr/local/share/doc/loudspeaker-suite";
  std::ofstream(doc / "my-notes.txt") << "port tuning\n";
  ASSERT_EQ(Uninstall(), 0);
  EXPECT_EQ(Tree(Root()),
            std::vector<std::string>{"usr/local/share/doc/loudspeaker-suite/my-notes.txt"});
}

TEST_F(InstallTest, UninstallWithoutAnInstallSaysSoAndFails) {
  const CommandResult r =
      RunShell("cmake -DRECORD=" + Quote(Record().string()) + " -P " +
               Quote((SourceDir() / "packaging" / "uninstall.cmake").string()) + " 2>&1");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("Nothing to uninstall"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace install_test
