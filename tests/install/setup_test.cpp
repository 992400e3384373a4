// The set-up steps `make deps` runs, with the package tools replaced by
// stand-ins on the PATH (no network, no root): each step prints one line
// when it has work, nothing when it has none, and the package tools' output
// only when a step fails; the console fonts are unpacked from the packages
// without installing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell.h"
#include "tests/support/temp_dir.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;

const char* const kFonts[] = {"default8x16.psf.gz", "Uni2-VGA8.psf.gz", "Uni2-VGA14.psf.gz"};

void WriteFile(const fs::path& p, const std::string& text, bool executable = false) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
  if (executable) fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
}

// A folder of stand-ins for apt-get, dpkg-query and sudo, and a package
// "repository" of the two font packages, each built with dpkg-deb from a
// font file whose text is the font's name.
class SetUpSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Repo());
    for (const char* package : {"console-data", "console-setup-linux"}) {
      const fs::path root = scratch_.Path() / "pkg" / package;
      WriteFile(root / "DEBIAN" / "control", std::string("Package: ") + package +
                                                 "\nVersion: 1\nArchitecture: all\n"
                                                 "Maintainer: x <x@example.org>\nDescription: x\n");
      for (const char* font : kFonts)
        if ((std::string(font) == "default8x16.psf.gz") == (std::string(package) == "console-data"))
          WriteFile(root / "usr/share/consolefonts" / font, font);
      EXPECT_EQ(
          RunShell("dpkg-deb --root-owner-group -b " + Quote(root.string()) + " " +
                   Quote((Repo() / (std::string(package) + "_1_all.deb")).string()) + " >/dev/null")
              .status,
          0);
    }
    // apt-get: chatter on every call; "download" copies the packages asked
    // for, "install" does nothing. APT_FAIL names a command that fails;
    // "download-until-update" fails downloads until an update has run.
    WriteFile(Bin() / "apt-get", R"(#!/bin/sh
echo "$*" >> "$STUB_CALLS"
for i in $(seq 30); do echo "Reading package lists... $i"; done
case "$APT_FAIL" in
  "$1") echo "E: $1 failed"; exit 100 ;;
  download-until-update) [ "$1" = download ] && ! grep -q '^update' "$STUB_CALLS" && { echo "E: no lists"; exit 100; } ;;
esac
if [ "$1" = download ]; then shift; for p in "$@"; do cp "$STUB_REPO/${p}_1_all.deb" . || exit 100; done; fi
exit 0
)",
              true);
    // dpkg-query: every package is installed but those in STUB_MISSING.
    WriteFile(Bin() / "dpkg-query", R"(#!/bin/sh
for p; do :; done
case " $STUB_MISSING " in *" $p "*) exit 1 ;; esac
echo "install ok installed"
)",
              true);
    WriteFile(Bin() / "sudo", "#!/bin/sh\nexec \"$@\"\n", true);
    fs::create_directories(scratch_.Path() / "system-fonts");
  }

  fs::path Bin() const { return scratch_.Path() / "bin"; }
  fs::path Repo() const { return scratch_.Path() / "repo"; }
  fs::path FontFolder() const { return scratch_.Path() / "build" / "consolefonts"; }
  fs::path Log() const { return scratch_.Path() / "build" / "setup.log"; }
  std::string Calls() const { return ReadText(scratch_.Path() / "calls"); }

  CommandResult Run(const std::string& script, const std::string& args,
                    const std::string& env = "") {
    std::ofstream(scratch_.Path() / "calls", std::ios::app);
    return RunShell("cd " + Quote(scratch_.Path().string()) + " && PATH=" + Quote(Bin().string()) +
                    ":$PATH STUB_CALLS=" + Quote((scratch_.Path() / "calls").string()) +
                    " STUB_REPO=" + Quote(Repo().string()) + " SYSTEM_FONTS=" +
                    Quote((scratch_.Path() / "system-fonts").string()) + " " + env + " " +
                    Quote((SourceDir() / "tools" / script).string()) + " " + args + " 2>&1");
  }
  CommandResult FetchFonts(const std::string& env = "") {
    return Run("console_fonts.sh", Quote(FontFolder().string()) + " " + Quote(Log().string()), env);
  }

  testing_support::TempDir scratch_;
};

TEST_F(SetUpSteps, ConsoleFontsAreUnpackedFromThePackagesInOneLine) {
  const CommandResult r = FetchFonts();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output,
            "set-up: console fonts from the Debian packages console-data console-setup-linux, "
            "unpacked into " +
                FontFolder().string() + "\n");
  for (const char* font : kFonts) EXPECT_EQ(ReadText(FontFolder() / font), font) << font;
  EXPECT_EQ(Tree(FontFolder()).size(), 3u);
  // The tool's chatter is in the log, and nothing was installed.
  EXPECT_NE(ReadText(Log()).find("Reading package lists"), std::string::npos);
  EXPECT_EQ(Calls(), "download console-data console-setup-linux\n");

  // Once they are there, the step has nothing to do and says nothing.
  const CommandResult again = FetchFonts("APT_FAIL=download");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.output, "");
  EXPECT_EQ(Calls(), "download console-data console-setup-linux\n");
}

TEST_F(SetUpSteps, ConsoleFontsTheSystemHasAreCopied) {
  for (const char* font : kFonts) WriteFile(scratch_.Path() / "system-fonts" / font, "system");
  const CommandResult r = FetchFonts("APT_FAIL=download");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "");
  for (const char* font : kFonts) EXPECT_EQ(ReadText(FontFolder() / font), "system") << font;
  EXPECT_EQ(Calls(), "");
  // One the system lacks comes from its package alone.
  fs::remove(FontFolder() / "default8x16.psf.gz");
  fs::remove(scratch_.Path() / "system-fonts" / "default8x16.psf.gz");
  EXPECT_EQ(FetchFonts().status, 0);
  EXPECT_EQ(Calls(), "download console-data\n");
  EXPECT_EQ(ReadText(FontFolder() / "default8x16.psf.gz"), "default8x16.psf.gz");
}

TEST_F(SetUpSteps, ConsoleFontsReadThePackageListsWhenADownloadFails) {
  const CommandResult r = FetchFonts("APT_FAIL=download-until-update");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_EQ(Calls(),
            "download console-data console-setup-linux\nupdate\n"
            "download console-data console-setup-linux\n");
  EXPECT_EQ(Tree(FontFolder()).size(), 3u);
}

TEST_F(SetUpSteps, ConsoleFontsThatCannotBeHadShowTheLogAndFail) {
  const CommandResult r = FetchFonts("APT_FAIL=update STUB_REPO=/nonexistent");
  EXPECT_NE(r.status, 0);
  // The line, the log, the reason.
  EXPECT_EQ(r.output.rfind("set-up: console fonts from", 0), 0u) << r.output;
  EXPECT_NE(r.output.find("Reading package lists"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("E: update failed"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Could not get the console fonts"), std::string::npos) << r.output;
  EXPECT_EQ(Tree(FontFolder()), std::vector<std::string>{});
}

TEST_F(SetUpSteps, MissingPackagesAreInstalledInOneLine) {
  const std::string args = Quote(Log().string()) + " make cmake libfoo-dev libbar-dev";
  // Nothing missing: nothing said, nothing run.
  CommandResult r = Run("install_packages.sh", args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(Calls(), "");

  r = Run("install_packages.sh", args, "STUB_MISSING='libfoo-dev libbar-dev'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "set-up: installing Debian packages: libfoo-dev libbar-dev\n");
  EXPECT_EQ(Calls(), "update\ninstall -y libfoo-dev libbar-dev\n");
  EXPECT_NE(ReadText(Log()).find("Reading package lists"), std::string::npos);

  // A failure shows what the package tool said.
  r = Run("install_packages.sh", args, "STUB_MISSING=libfoo-dev APT_FAIL=install");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.output.rfind("set-up: installing Debian packages: libfoo-dev\n", 0), 0u) << r.output;
  EXPECT_NE(r.output.find("E: install failed"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Could not install"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace install_test
