// What a new user meets first, run key by key: a session file that cannot
// be saved is announced before any work is done; a box volume of 0 loses no
// stored tuning; Esc leads out of the prompts that repeat; the field editor
// works as README.md says.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>

#include "tests/vortamen/harness.h"
#include "vortamen/fields.h"

namespace vortamen_test {
namespace {

using platform::keys::Home;

// Runs `check` in a child process that has given up root's rights (when the
// tests run as root, which can write anywhere), so that a read-only folder
// is read-only for it; true when every expectation held there.
bool AsUnprivileged(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr std::string_view kLost = "Changes will be lost when the program ends.";

TEST(ProgramRecovery, SessionFileThatCannotBeSavedIsAnnouncedAtStart) {
  TempDir dir;
  fs::create_directory(dir.Path() / "vortamen.ses");
  Session run(dir.Path());
  run.Then([&] {
    // Over the full screen, before the main menu runs.
    EXPECT_NE(run.Line(16).find("Session file cannot be saved: Is a directory."), std::string::npos)
        << run.Line(16);
    EXPECT_NE(run.Line(17).find(kLost), std::string::npos) << run.Line(17);
    EXPECT_NE(run.Line(0).find("VORTAMEN"), std::string::npos);
  });
  run.Type(" ").Then([&] {
    EXPECT_EQ(run.Line(16).find("Session file cannot"), std::string::npos);  // gone
  });
  run.Type("q");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 1);  // and the end reports it as before
  EXPECT_NE(run.Program().ErrorMessage().find("vortamen.ses"), std::string::npos);
}

TEST(ProgramRecovery, ReadOnlyFolderIsAnnouncedAtStart) {
  TempDir dir;
  const fs::path folder = dir.Path() / "read-only";
  fs::create_directory(folder);
  fs::permissions(dir.Path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  EXPECT_TRUE(AsUnprivileged([&] {
    Session run(folder);
    bool shown = false;
    run.Then([&] {
      shown = run.Line(16).find("Session file cannot be saved: Permission denied.") !=
                  std::string::npos &&
              run.Line(17).find(kLost) != std::string::npos;
    });
    run.Type(" q");
    return run.Go() && shown && run.Status() == 1;
  }));
}

// A session file its owner made read-only (mode 0444), and one the user may
// neither read nor write (mode 000, another user's): both are announced
// before any work is done, as a read-only folder is, and the end reports the
// failure again, the file as it was.
TEST(ProgramRecovery, ReadOnlyAndUnreadableFilesAreAnnouncedAtStart) {
  struct Case {
    const char* name;
    fs::perms mode;
    bool ownedByTheUser;
    std::vector<std::string> notice;  // rows 16 on
  };
  const Case cases[] = {
      {"read-only",
       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       true,
       {"Session file cannot be saved: Permission denied.", std::string(kLost)}},
      {"unreadable",
       fs::perms::none,
       false,
       {"Session file cannot be read or saved: Permission denied.",
        "The built-in systems are shown, and changes will be lost."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path folder = dir.Path() / "work";
    fs::create_directory(folder);
    fs::permissions(dir.Path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path file = folder / "vortamen.ses";
    std::vector<uint8_t> old(712, 0x5A);
    WriteBytes(file, old);
    fs::permissions(file, c.mode);
    // The unprivileged user's folder, and its file when it is to be its own.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
      if (c.ownedByTheUser) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
      }
    }
    EXPECT_TRUE(AsUnprivileged([&] {
      Session run(folder);
      bool shown = true;
      run.Then([&] {
        for (size_t i = 0; i < c.notice.size(); ++i)
          shown =
              shown && run.Line(16 + static_cast<int>(i)).find(c.notice[i]) != std::string::npos;
      });
      run.Type(" q");
      return run.Go() && shown && run.Status() == 1 &&
             run.Program().ErrorMessage().find("Permission denied") != std::string::npos;
    }));
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(ReadBytes(file), old);
  }
}

// A reason too long for one line of the notice (links in a loop) is wrapped
// within the window, not cut.
TEST(ProgramRecovery, LongReasonOfTheNoticeIsWrapped) {
  TempDir dir;
  fs::create_symlink("other.ses", dir.Path() / "vortamen.ses");
  fs::create_symlink("vortamen.ses", dir.Path() / "other.ses");
  Session run(dir.Path());
  run.Then([&] {
    const std::string lines[] = {"Session file cannot be read or saved: Too many levels of",
                                 "symbolic links.",
                                 "The built-in systems are shown, and changes will be lost."};
    // The window as wide as its longest line: its right frame after the text.
    const int right = tui::kTopicX + static_cast<int>(lines[2].size()) + 3;
    const std::string frame = run.Span(tui::kTopicX, 16, 1);
    EXPECT_TRUE(frame == "║" || frame == "│") << frame;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE(run.Line(16 + i).find(lines[i]), std::string::npos) << run.Line(16 + i);
      EXPECT_EQ(run.Span(tui::kTopicX, 16 + i, 1), frame);
      EXPECT_EQ(run.Span(right, 16 + i, 1), frame) << "row " << 16 + i;
    }
  });
  run.Type(" q");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 1);
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "vortamen.ses"));
}

TEST(ProgramRecovery, WritableSessionShowsNoNotice) {
  TempDir dir;
  Session run(dir.Path());
  run.Then([&] {
    for (int row = 0; row < 25; ++row)
      EXPECT_EQ(run.Line(row).find("cannot be saved"), std::string::npos) << row;
  });
  run.Type("q");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 0);
}

// On the default PR system VB = 0 makes the tuning ratio infinite: neither
// tuning is stored, so putting VB right brings everything back, through
// box type changes too, and the session file never holds an infinity.
TEST(ProgramRecovery, ZeroBoxVolumeLosesNoStoredTuning) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("b").Push(Right).Push(Home).Type("   0.00").Push(Enter).Push(Enter);
  run.Type("tv");  // vented
  run.Type("b").Push(Right).Push(Home).Type("  20.01").Push(Enter).Push(Enter).Then([&] {
    const vortamen::SystemSlot& s = run.Program().Current();
    EXPECT_TRUE(std::isfinite(s.fB));
    EXPECT_TRUE(std::isfinite(s.fP));
    EXPECT_EQ(run.Span(45, 5, 14), "fB =   39.99Hz");
    EXPECT_EQ(run.Span(41, 22, 13).find("Bad value"), std::string::npos);
    EXPECT_EQ(run.Span(62, 20, 13).find("Bad value"), std::string::npos);
  });
  run.Type("tp").Then([&] {  // back to PR
    EXPECT_EQ(run.Span(45, 5, 14), "fP =   25.74Hz");
  });
  run.Type("q");
  ASSERT_TRUE(run.Go());
  const vortamen::SystemSlot a = vortamen::DecodeSlot(
      std::span<const uint8_t>(ReadBytes(run.SessionPath())).first(vortamen::kSlotSize));
  EXPECT_NEAR(a.fP, 25.74, 1e-9);
  EXPECT_TRUE(std::isfinite(a.fB));
  EXPECT_EQ(a.VB, 20.01);
}

TEST(ProgramRecovery, EscLeadsOutOfTheOrderWindowAfterARefusedOrder) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("h5").Push(Enter).Then([&] {
    EXPECT_EQ(run.Span(69, 2, 9), "Order = 5");  // refused: asked again
  });
  run.Push(Esc).Then([&] {
    EXPECT_EQ(run.Program().Current().eq.EqOrder, 0);  // the stored order
    EXPECT_EQ(run.Span(69, 2, 4), "None");
  });
  run.Type("q");  // the main menu takes keys again
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 0);
}

TEST(ProgramRecovery, EscLeadsOutOfTheWattsPromptAfterARefusedPower) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("tvpoa").Push(Home).Type(" 1000").Push(Enter).Then([&] {
    EXPECT_FALSE(run.Machine().InGraphicsMode());  // refused: asked again
  });
  run.Push(Esc).Then([&] { EXPECT_TRUE(run.Machine().InGraphicsMode()); });
  run.Type("S").Then([&] {
    EXPECT_EQ(run.GraphicsText(34, 1, 29), "System A: SPL @ 1m and 80.0 W");  // the rating
  });
  EXPECT_FALSE(run.Go());
}

// README.md's example of the field editor: VB shows 20.01; Right enters the
// field, Home goes to its first place, " 120.00" fills it, Enter keeps it
// and a second Enter closes the window.
TEST(ProgramRecovery, FieldEditorExampleOfTheReadme) {
  TempDir dir;
  Session run(dir.Path());
  run.Then([&] { EXPECT_EQ(run.Program().Current().VB, 20.01); });
  run.Type("b").Push(Right).Push(Home).Type(" 120.00").Push(Enter).Push(Enter);
  run.Then([&] { EXPECT_EQ(run.Program().Current().VB, 120.0); });
  run.Push(Esc);  // Esc in the main menu ends the program and saves
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 0);
  const vortamen::SystemSlot a = vortamen::DecodeSlot(
      std::span<const uint8_t>(ReadBytes(run.SessionPath())).first(vortamen::kSlotSize));
  EXPECT_EQ(a.VB, 120.0);
}

}  // namespace
}  // namespace vortamen_test
