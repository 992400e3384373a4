// The start, the slots and the main loop of the box-program kit on the
// headless screen: the "d" rule, the titles, Show and Move with their menus,
// the end of the run, and the recompute pass of the main loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box/main_loop.h"
#include "box/session_notice.h"
#include "box/slots.h"
#include "box/start.h"
#include "tests/support/temp_dir.h"
#include "tests/tui/harness.h"
#include "tui/templates.h"

namespace tui_test {
namespace {

// SkipTitle looks at the first character of the first argument and nowhere else. "demo" skips the
// title, while "D", " d" and a "d" in second place do not. With no arguments at all there is no
// first one to look at, and the title is shown.
TEST(BoxStart, OnlyAFirstArgumentBeginningWithLowerCaseDSkipsTheTitle) {
  struct Case {
    std::vector<std::string> args;
    bool skip;
  };
  const Case cases[] = {
      {{}, false},         {{"d"}, true}, {{"demo", "x"}, true}, {{"D"}, false},
      {{"x", "d"}, false}, {{""}, false}, {{" d"}, false},
  };
  for (const Case& c : cases) {
    platform::Options o;
    o.args = c.args;
    // front() on an empty vector is undefined, so the case without arguments gets a label of its
    // own.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    EXPECT_EQ(box::SkipTitle(o), c.skip);
  }
}

TEST(BoxStart, TitleBoxWaitsForAKeyAndTheStatusLineStandsAbove) {
  Rig rig;
  constexpr std::array<tui::TitleLine, 2> kLines{{{3, "   TITLE"}, {5, "   credit"}}};
  // ShowTitleUnlessSkipped returns only after its key, so the check and the Space are queued
  // before the call. The check stands first in the queue and so sees the box while it is still up.
  // The frame's corner is at row 10, column 4, and the 3 of the first title line puts its text at
  // column 4 + 3 = 7.
  rig.keys.Then([](const Screen& s) {
    EXPECT_EQ(Span(s, 11, 7, 8), "   TITLE");
    EXPECT_EQ(Span(s, 10, 4, 1), "╔");
    EXPECT_EQ(Attr(s, 10, 4), platform::MakeAttr(tui::kYellow, tui::kGrey));
    EXPECT_EQ(Attr(s, 12, 7), platform::MakeAttr(tui::kRed, tui::kGrey));
  });
  rig.keys.Push(k::Space);
  box::ShowTitleUnlessSkipped(*rig.ui, kLines, false);
  box::ShowTitleUnlessSkipped(*rig.ui, kLines, true);  // reads no key
  box::WriteStatusLine(*rig.ui, "NAME v. 1");
  rig.Finish();
  const Screen s = rig.Now();
  EXPECT_EQ(Span(s, 10, 4, 1), " ");  // the box is gone
  EXPECT_EQ(Span(s, 0, 0, 9), "NAME v. 1");
  EXPECT_EQ(Attr(s, 0, 0), platform::MakeAttr(tui::kCyan, tui::kBlack));
  EXPECT_EQ(Span(s, 57, 0, 23), "Press F1 for Item Help.");
  EXPECT_EQ(Attr(s, 57, 0), platform::MakeAttr(tui::kYellow, tui::kBlack));
  // The title and the status line change windows and colours for their own output, so the
  // full-screen window and the grey foreground must be back afterwards.
  EXPECT_EQ(rig.machine->Windows().Current(), rig.machine->Windows().FullScreen());
  EXPECT_EQ(rig.machine->Windows().Fg(), tui::kGrey);
}

struct Slot {
  int value = 0;
};

// One byte per slot: the cast keeps the low 8 bits, so test values have to stay within 0 to 255 to
// survive a save.
std::array<uint8_t, 1> Encode(const Slot& s) {
  return {static_cast<uint8_t>(s.value)};
}
// An empty record gives -1, a value no stored byte can give, and r[0] is not touched in that case.
Slot Decode(std::span<const uint8_t> r) {
  return Slot{r.empty() ? -1 : r[0]};
}

constexpr std::array<tui::MenuItem, 4> kSystems{
    {{" A ", 1, 1}, {" B ", 1, 2}, {" C ", 1, 3}, {" D ", 1, 4}}};
constexpr std::array<tui::MenuItem, 2> kMainItems{{{"Show", 2, 1}, {"Quit", 10, 1}}};

// A main menu, a miscellaneous window and the Show and Move pop-ups over
// four one-byte slots loaded from a session file holding 10, 11, 12, 13.
struct SlotRig : Rig {
  // The session object is made before its file is written, so the tests count on Load, not the
  // constructor, reading the bytes. The menus and the miscellaneous window must exist before
  // SetSlotTitles draws on them.
  SlotRig() {
    session.emplace((dir.Path() / "t.ses").string(), 1);
    testing_support::WriteBytes(dir.Path() / "t.ses", {10, 11, 12, 13});
    main = tui::CreateMenu(*ui, kMainItems, 0,
                           tui::MenuDef{.X1 = 0, .Y1 = 1, .X2 = 79, .Y2 = 8, .hotKeys = "sq"});
    misc = ui->OpenWindow(tui::Framed(0, 18, 79, 23, tui::kBlack, tui::kCyan));
    show = tui::CreateMenu(*ui, kSystems, 0, tui::PopUp(32, 10, 36, 15, "abcd"));
    move = tui::CreateMenu(*ui, kSystems, 0, tui::PopUp(38, 10, 42, 15, "abcd", "TO"));
    // 99 differs from the four bytes in the file, so a slot filled from the defaults instead of
    // the file would show up in the checks.
    const std::array<uint8_t, 1> defaults{99};
    slots.Load(*session, defaults, Decode);
    box::SetSlotTitles(*ui, Titles(), slots.Displayed());
    // Slot 0 is on display after Load, so its item starts disabled. ChooseShown keeps this rule
    // when it switches: the displayed system cannot be chosen again.
    tui::DisableItem(*ui, show, 0);
  }
  // The result points at this rig's own main menu, so it must not outlive the rig. Width 0 leaves
  // the miscellaneous title at its natural 26 characters.
  box::SlotTitles Titles() { return {.mainMenu = &main, .miscWindow = misc, .miscTitleWidth = 0}; }

  // Declared before the session, so it is destroyed after it and the directory outlasts the object
  // that uses a file in it.
  testing_support::TempDir dir;
  std::optional<box::BoxSession> session;
  tui::Menu main, show, move;
  tui::WindowId misc{};
  box::BoxSlots<Slot> slots;
};

TEST(BoxSlots, LoadShowsATitlesAndShowOffersTheOthers) {
  SlotRig rig;
  EXPECT_EQ(rig.slots.Current().value, 10);
  EXPECT_EQ(rig.slots.Slots()[3].value, 13);
  Screen s = rig.Now();
  // The title sits in the bottom frame line of the main menu, row 8. Its 27 characters start at
  // column 50 and end at 76; the two cells after them are frame, up to the corner at 79.
  EXPECT_EQ(Span(s, 50, 8, 29), "Current Displayed System: A══");
  EXPECT_NE(testing_support::ScreenLine(s, 18).find("Miscellaneous A parameters"),
            std::string::npos);

  // Current() is a working copy: the edit does not reach Slots() until something stores it.
  rig.slots.Current().value = 20;  // an edit of A
  // "a" is disabled in the Show menu: the key is passed over, "c" chooses C.
  rig.keys.Type("ac");
  // C is item 2. The call stores the edited 20 into slot 0, makes slot 2 with its byte 12 the
  // working copy, redraws both titles and moves the disabled mark from A to C. Loading before
  // storing would lose the edit.
  EXPECT_TRUE(rig.slots.ChooseShown(*rig.ui, rig.show, rig.Titles()));
  EXPECT_EQ(rig.slots.Displayed(), 2);
  EXPECT_EQ(rig.slots.Current().value, 12);
  EXPECT_EQ(rig.slots.Slots()[0].value, 20);  // stored before the switch
  EXPECT_TRUE(rig.show.Enabled(0));
  EXPECT_FALSE(rig.show.Enabled(2));
  s = rig.Now();
  EXPECT_EQ(Span(s, 50, 8, 29), "Current Displayed System: C══");
  EXPECT_NE(testing_support::ScreenLine(s, 18).find("Miscellaneous C parameters"),
            std::string::npos);

  // Esc changes nothing.
  rig.keys.Push(k::Esc);
  // False tells the caller that nothing was switched, so there is nothing to redraw or recompute
  // for a new system.
  EXPECT_FALSE(rig.slots.ChooseShown(*rig.ui, rig.show, rig.Titles()));
  EXPECT_EQ(rig.slots.Displayed(), 2);
  EXPECT_FALSE(rig.show.Enabled(2));
  rig.Finish();
}

TEST(BoxSlots, MoveCopiesTheDisplayedSystemAndEscCopiesNothing) {
  SlotRig rig;
  rig.slots.Current().value = 42;
  rig.keys.Push(k::Esc);
  // Esc leaves the target alone: B still holds the 11 from the file although the working copy is
  // already 42.
  EXPECT_FALSE(rig.slots.CopyTo(*rig.ui, rig.move));
  EXPECT_EQ(rig.slots.Slots()[1].value, 11);
  rig.keys.Type("b");
  // CopyTo takes the edited working copy, not the stored slot, which still held 10. Afterwards
  // both B and the displayed slot A hold 42, and A stays on display.
  EXPECT_TRUE(rig.slots.CopyTo(*rig.ui, rig.move));
  EXPECT_EQ(rig.slots.Slots()[1].value, 42);
  EXPECT_EQ(rig.slots.Slots()[0].value, 42);
  EXPECT_EQ(rig.slots.Displayed(), 0);
  // The rig disables no item in the Move menu, so the displayed system can be its own target. That
  // counts as a copy and returns true, with the value unchanged.
  rig.keys.Type("a");  // onto itself
  EXPECT_TRUE(rig.slots.CopyTo(*rig.ui, rig.move));
  EXPECT_EQ(rig.slots.Slots()[0].value, 42);
  rig.Finish();
}

TEST(BoxSlots, PaddedMiscTitleAndTheEndOfTheRun) {
  SlotRig rig;
  box::SlotTitles wide = rig.Titles();
  wide.miscTitleWidth = 28;
  // The start column is 1 + (78 - 28) / 2 = 26, against 27 for the bare title. Only the titles
  // change to B here; slot 0 is still the displayed one, which is why the 7 below lands in the
  // first byte of the file.
  box::SetSlotTitles(*rig.ui, wide, 1);
  // 28 characters centred in the 78 columns of the frame line: two blanks
  // after the text shift it one column left of the 26-character title.
  EXPECT_EQ(Span(rig.Now(), 26, 18, 28), "Miscellaneous B parameters  ");

  rig.slots.Current().value = 7;
  // The store has to come before Records, which encodes the slots; without it the file would keep
  // 10 as its first byte.
  rig.slots.StoreCurrent();
  EXPECT_TRUE(box::EndRun(*rig.ui, *rig.session, rig.slots.Records(Encode)));
  EXPECT_EQ(testing_support::ReadBytes(rig.dir.Path() / "t.ses"),
            (std::vector<uint8_t>{7, 11, 12, 13}));
  const Screen s = rig.Now();
  for (int row = 0; row < 25; ++row)
    EXPECT_EQ(testing_support::ScreenLine(s, row), std::string(80, ' '));
  EXPECT_EQ(Attr(s, 5, 5), platform::MakeAttr(tui::kGrey, tui::kBlack));
  auto& win = rig.machine->Windows();
  EXPECT_EQ(win.Current(), win.FullScreen());
  EXPECT_FALSE(win.Visible(rig.misc));
  EXPECT_FALSE(win.Visible(rig.main.window));
  rig.Finish();
}

// The main loop's passes as the program sees them.
struct LoopRig : Rig {
  // The callbacks capture this, so the rig must stay where it was built. Each one appends to log,
  // which then shows the order of the calls within a pass.
  explicit LoopRig(bool recomputeAfterQuit = false) {
    main = tui::CreateMenu(*ui, kMainItems, 0,
                           tui::MenuDef{.X1 = 0, .Y1 = 1, .X2 = 79, .Y2 = 8, .hotKeys = "sq"});
    loop.emplace(box::MainLoop{
        .menu = main,
        .topics = {},
        .quitItem = 1,
        .recomputeAfterQuit = recomputeAfterQuit,
        .runItem =
            [this](int item) {
              // Each item starts with the full screen as the output window,
              // although the item before left another one.
              EXPECT_EQ(ui->Win().Current(), ui->Win().FullScreen());
              log += "run" + std::to_string(item) + " ";
              // Leaves a window other than the full screen current on purpose, so that the check
              // at the start of the next item has something to catch.
              ui->Win().SetCurrent(main.window);
              return recomputeNext;
            },
        .recompute = [this] { log += "recompute@" + std::to_string(main.current) + " "; },
        .endOfPass = [this] { log += "store "; }});
  }
  tui::Menu main;
  // Optional because the loop can only be built once the constructor has created the menu it runs
  // on.
  std::optional<box::MainLoop> loop;
  std::string log;
  bool recomputeNext = true;
};

// A pass runs the chosen item, recomputes if the item asked for it, then calls endOfPass. With
// "sq", s gives "run0 recompute@0 store" and q gives "run1 store", as Quit skips the recompute
// unless recomputeAfterQuit is set. Esc reaches runItem as -1 and is also the result; it ends the
// loop without a recompute even with both flags true.
TEST(BoxMainLoop, RecomputeFollowsTheItemsThatAskForItAndEndsOnEscOrQuit) {
  struct Case {
    const char* what;
    std::string keys;
    bool recompute;
    bool afterQuit;
    int result;
    std::string log;
  };
  const Case cases[] = {
      {"Show then Quit", "sq", true, false, 1, "run0 recompute@0 store run1 store "},
      {"Quit recomputes in morvelin", "q", true, true, 1, "run1 recompute@1 store "},
      {"Esc never recomputes", "\x1b", true, true, -1, "run-1 store "},
      {"an item that changed nothing", "sq", false, false, 1, "run0 store run1 store "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopRig rig(c.afterQuit);
    // Can be set after construction because runItem reads the member through this on every call.
    rig.recomputeNext = c.recompute;
    rig.keys.Type(c.keys);
    EXPECT_EQ(box::RunMainLoop(*rig.ui, *rig.loop), c.result);
    EXPECT_EQ(rig.log, c.log);
    rig.Finish();
  }
}

// The start notice of a session file: what could not be done and why, and
// what it means for the run, every line within the message window.
TEST(BoxMainLoop, SessionNoticeSaysWhatIsWrongInLinesThatFit) {
  // After "Session file cannot be read or saved:" the first four words bring the line to 56
  // characters. " symbolic" would make it 65, more than the window holds, so the wrap comes after
  // "of".
  const std::string loop = "Too many levels of symbolic links";
  struct Case {
    const char* name;
    std::string readProblem, writeProblem;
    std::vector<std::string> lines;
  };
  // One shared reason is told in one sentence, two different ones in two. A word too long for a
  // line first moves to a line of its own, is then cut at kNoticeWidth, and the full stop follows
  // its last piece.
  const Case cases[] = {
      {"nothing wrong", "", "", {}},
      {"cannot be saved",
       "",
       "Is a directory",
       {"Session file cannot be saved: Is a directory.",
        "Changes will be lost when the program ends."}},
      {"cannot be read",
       "Input/output error",
       "",
       {"Session file cannot be read: Input/output error.",
        "The built-in systems are shown; the file is kept as a backup."}},
      {"neither, for one reason",
       "Permission denied",
       "Permission denied",
       {"Session file cannot be read or saved: Permission denied.",
        "The built-in systems are shown, and changes will be lost."}},
      {"neither, for two reasons",
       "Permission denied",
       "Read-only file system",
       {"Session file cannot be read: Permission denied.",
        "It cannot be saved either: Read-only file system.",
        "The built-in systems are shown, and changes will be lost."}},
      {"a long reason, wrapped",
       loop,
       loop,
       {"Session file cannot be read or saved: Too many levels of", "symbolic links.",
        "The built-in systems are shown, and changes will be lost."}},
      {"a word longer than a line, cut",
       "",
       std::string(70, 'x'),
       {"Session file cannot be saved:", std::string(box::kNoticeWidth, 'x'),
        std::string(70 - box::kNoticeWidth, 'x') + ".",
        "Changes will be lost when the program ends."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = box::SessionNoticeLines(c.readProblem, c.writeProblem);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& l : lines) EXPECT_LE(l.size(), box::kNoticeWidth) << l;
  }
  // The window at the item help's place ends inside the screen.
  EXPECT_LE(tui::kTopicX + static_cast<int>(box::kNoticeWidth) + 3, 79);
}

TEST(BoxMainLoop, MainMenuTopicsAreTheItemHelp) {
  LoopRig rig;
  constexpr std::array<tui::Topic, 2> kTopics{{{10, {"Show topic"}, 1}, {10, {"Quit topic"}, 1}}};
  rig.loop->topics = kTopics;
  // F1 inside the menu shows the topic of the current item, here Show. The Space closes the topic
  // and q then ends the loop through item 1.
  rig.keys.Push(k::F1).Then([](const Screen& s) { EXPECT_EQ(Span(s, 15, 16, 10), "Show topic"); });
  rig.keys.Push(k::Space).Type("q");
  EXPECT_EQ(box::RunMainLoop(*rig.ui, *rig.loop), 1);
  rig.Finish();
  // Outside the menu the default item help is back.
  rig.keys.Then(
      [](const Screen& s) { EXPECT_EQ(Span(s, 42, 10, 31), "No help available on this item."); });
  // CallItemHelp waits for a key before it returns, so the key is queued ahead of the call.
  rig.keys.Push(k::Space);
  rig.ui->CallItemHelp(0);
  rig.Finish();
}

}  // namespace
}  // namespace tui_test
