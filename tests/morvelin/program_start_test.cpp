// The DATA ENTRY screen at start, the title box and the "d" rule, and the
// monochrome display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box/start.h"
#include "tests/morvelin/harness.h"

namespace morvelin_test {
namespace {

TEST(ProgramStart, FirstScreenMatchesGolden) {
  TempDir dir;
  Session run(dir.Path());
  EXPECT_FALSE(run.Go());
  EXPECT_SCREEN_GOLDEN(run.Screen(), "morvelin_start");
}

TEST(ProgramStart, TitleBoxWaitsForAKey) {
  TempDir dir;
  testing_support::ProgramRun<morvelin::Program> run(dir.Path(), morvelin::kSessionFileName,
                                                     Named({}));
  EXPECT_FALSE(run.Go());  // waiting in the title box
  EXPECT_EQ(run.Span(10, 4, 1), "╔");
  EXPECT_EQ(run.Span(11, 7, 34), "                          MORVELIN");
  EXPECT_EQ(run.Span(11, 8, 56), "   A Computer Model for Transmission-Line Woofer Systems");
  // Nothing is loaded yet: the file comes after the title box.
  EXPECT_FALSE(fs::exists(run.SessionPath()));
}

TEST(ProgramStart, FirstArgumentBeginningWithLowerCaseDSkipsTheTitleBox) {
  struct Case {
    std::vector<std::string> args;
    bool skip;
  };
  const Case cases[] = {
      {{}, false},         {{"d"}, true}, {{"demo"}, true},    {{"D"}, false},
      {{"x", "d"}, false}, {{""}, false}, {{"dD", "x"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
    platform::Options options;
    options.args = c.args;
    EXPECT_EQ(box::SkipTitle(options), c.skip);
  }
  // Without the title box the first key already reaches the main menu.
  TempDir dir;
  testing_support::StepBackend keys;
  platform::Machine machine(keys, Named({}));
  platform::Options options;
  options.args = {"d"};
  morvelin::Program program(machine, (dir.Path() / "morvelin.ses").string(), options);
  keys.Push(Char('q'));
  EXPECT_EQ(program.Run(), 0);
  EXPECT_TRUE(fs::exists(dir.Path() / "morvelin.ses"));
}

TEST(ProgramStart, MonochromeDisplayShowsOnlyGreyAndBlack) {
  TempDir dir;
  platform::MachineConfig config;
  config.adapter = platform::AdapterKind::VGAMono;
  Session run(dir.Path(), config);
  EXPECT_FALSE(run.Go());
  for (const platform::Cell& c : run.Screen().cells) {
    // Light grey on black, or black on light grey where an item is highlighted.
    EXPECT_TRUE(c.attr == platform::MakeAttr(7, 0) || c.attr == platform::MakeAttr(0, 7))
        << std::hex << static_cast<int>(c.attr);
  }
  EXPECT_EQ(run.Span(0, 0, 27), "MORVELIN MODEL v. 1.0, 1990");
}

}  // namespace
}  // namespace morvelin_test
