/*
 * Feeds raw byte strings to the reply parser and checks the flags and cell size it draws from
 * them, then passes that result to the method chooser. The multiplexer check takes its three
 * values as arguments, so these tests need neither a real terminal nor a particular environment.
 */
#include "platform/terminal/terminal_query.h"

#include <gtest/gtest.h>

namespace {

using platform::GraphicsMethod;
using platform::terminal::ChooseGraphicsMethod;
using platform::terminal::ParseTerminalReplies;

TEST(TerminalQuery, RepliesAsTerminalsSendThem) {
  struct Case {
    const char* name;
    std::string bytes;
    bool da, sixel, kitty;
    // The size reply names the height first: "\x1b[6;20;10t" must give w 10 and h 20. Both stay 0
    // when no usable size arrives, as with 0 and -5.
    int w, h;
    GraphicsMethod method;
  } cases[] = {
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, false, true, 10, 20,
       GraphicsMethod::Kitty},
      {"xterm -ti vt340", "\x1b[6;17;9t\x1b[?63;1;2;4;6;9;15;22c", true, true, false, 9, 17,
       GraphicsMethod::Sixel},
      {"foot", "\x1b[?62;4;22c", true, true, false, 0, 0, GraphicsMethod::Sixel},
      {"plain xterm", "\x1b[?1;2c", true, false, false, 0, 0, GraphicsMethod::Text},
      {"4 only as the class", "\x1b[?4;6c", true, false, false, 0, 0, GraphicsMethod::Text},
      {"kitty error", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62c", true, false, false, 0, 0,
       GraphicsMethod::Text},
      {"keys mixed in", "ab\x1b[A\x1b[?62;4c\r", true, true, false, 0, 0, GraphicsMethod::Sixel},
      {"no reply", "", false, false, false, 0, 0, GraphicsMethod::Text},
      {"cut short", "\x1b[?62;4", false, false, false, 0, 0, GraphicsMethod::Text},
      {"silly sizes", "\x1b[6;0;-5t\x1b[6;99999999999999;9t\x1b[?1c", true, false, false, 0, 0,
       GraphicsMethod::Text},
  };
  for (const Case& c : cases) {
    auto r = ParseTerminalReplies(c.bytes);
    EXPECT_EQ(r.deviceAttributes, c.da) << c.name;
    EXPECT_EQ(r.sixel, c.sixel) << c.name;
    EXPECT_EQ(r.kitty, c.kitty) << c.name;
    EXPECT_EQ(r.cellWidthPx, c.w) << c.name;
    EXPECT_EQ(r.cellHeightPx, c.h) << c.name;
    EXPECT_EQ(ChooseGraphicsMethod(r, false), c.method) << c.name;
    // With the multiplexer flag set, the same replies must give Text, the kitty and sixel rows
    // included.
    EXPECT_EQ(ChooseGraphicsMethod(r, true), GraphicsMethod::Text) << c.name;
  }
}

TEST(TerminalQuery, MultiplexerFromTheEnvironment) {
  using platform::terminal::InsideMultiplexer;
  EXPECT_TRUE(InsideMultiplexer("/tmp/tmux-0/default,1,0", nullptr, "xterm"));
  EXPECT_TRUE(InsideMultiplexer(nullptr, "123.pts-0", "xterm"));
  EXPECT_TRUE(InsideMultiplexer(nullptr, nullptr, "screen-256color"));
  EXPECT_TRUE(InsideMultiplexer(nullptr, nullptr, "tmux-256color"));
  // An empty first value counts like a null one, and xterm-kitty matches neither screen nor tmux.
  EXPECT_FALSE(InsideMultiplexer("", nullptr, "xterm-kitty"));
  EXPECT_FALSE(InsideMultiplexer(nullptr, nullptr, nullptr));
}

}  // namespace
