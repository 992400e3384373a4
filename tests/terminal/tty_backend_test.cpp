#include "platform/terminal/tty_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/graphics_screen.h"
#include "pty_terminal.h"

namespace {

using platform::Cell;
using platform::Frame;
using platform::Framebuffer;
using platform::GraphicsMethod;
using platform::Key;
using platform::Screen;
using platform::terminal::ColourMode;
using platform::terminal::TtyBackend;
using platform::terminal::TtyOptions;
using termtest::PtyTerminal;
using testing_support::VtermScreen;
namespace keys = platform::keys;

const platform::AdapterInfo& Vga() {
  return platform::GetAdapterInfo(platform::AdapterKind::VGA);
}

// A screen with `text` written at the top left, yellow on blue.
Screen TextScreen(std::string_view text) {
  Screen s;
  for (size_t i = 0; i < text.size() && i < 80; ++i)
    s.cells[i] = Cell{static_cast<uint8_t>(text[i]), 0x1E};
  return s;
}

// The frame holds only the address of the screen, so the screen must outlive it.
Frame TextFrame(const Screen& s) {
  Frame f;
  f.text = &s;
  f.adapter = &Vga();
  return f;
}

bool RowStartsWith(const VtermScreen& vt, int row, std::u32string_view text) {
  return vt.Row(row).starts_with(text);
}

bool SameTtyModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

TtyOptions TtyOptionsWith(GraphicsMethod g = GraphicsMethod::Auto, bool multiplexer = false) {
  TtyOptions o;
  o.colours = ColourMode::TrueColour;
  o.graphics = g;
  o.insideMultiplexer = multiplexer;
  return o;
}

TEST(TtyBackend, TakesTheTerminalAndGivesItBackAsFound) {
  PtyTerminal pty;
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  {
    TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith());
    termios during{};
    tcgetattr(pty.Slave(), &during);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(during.c_iflag & (ICRNL | IXON), 0u);
    Screen s = TextScreen("Hello");
    backend.Present(TextFrame(s));
    EXPECT_TRUE(pty.WaitFor([](const VtermScreen& vt) {
      return vt.AltScreen() && !vt.CursorVisible() && RowStartsWith(vt, 0, U"Hello");
    }));
  }
  termios after{};
  tcgetattr(pty.Slave(), &after);
  EXPECT_TRUE(SameTtyModes(before, after));
  EXPECT_TRUE(pty.WaitFor([](const VtermScreen& vt) {
    return !vt.AltScreen() && vt.CursorVisible() && vt.AltScreenExits() == 1;
  }));
}

TEST(TtyBackend, ReadsOneKeyAndDiscardsWhatWasTypedAhead) {
  PtyTerminal pty;
  TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith());
  Screen s = TextScreen("keys");
  struct Step {
    std::string typed;
    Key want;
  } steps[] = {
      {"ab", keys::Char('a')},                                 // b was typed ahead
      {"c", keys::Char('c')},                                  // so the next read waits for c
      {"\x1b[A\x1b[B", keys::Up},                              // Down typed ahead
      {"\x1b[11~", keys::F1},     {"\xc3\xa9", Key{0x82, 0}},  // é
      {"\x1b", keys::Esc},                                     // alone: Esc after the timeout
      {"\r\r\r", keys::Enter},
  };
  for (const Step& st : steps) {
    pty.Type(st.typed);
    ASSERT_TRUE(pty.WaitPending(st.typed.size()));
    EXPECT_EQ(backend.ReadKeyRaw(TextFrame(s)), st.want) << st.typed;
  }
}

// Text pasted while a key is waited for is not taken, its first character
// included: several characters in one read, a paste's later pieces close
// behind, and a bracketed paste whole (Ctrl-C inside it is text too). A key
// typed afterwards is read.
TEST(TtyBackend, PastedTextIsNotTaken) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;  // written with 10 ms between them
  };
  const Case cases[] = {
      {"plain text", {"quit the program"}},
      {"text with Enter and Ctrl-C", {"q\r\x03"}},
      {"in pieces", {"qu", "it", "!"}},
      {"bracketed", {"\x1b[200~pq\x1b[201~"}},
      {"bracketed, one letter, Ctrl-C", {"\x1b[200~\x03\x1b[201~", "\x1b[200~q\x1b[201~"}},
      {"bracketed in pieces", {"\x1b[200~p", "q", "\x1b[20", "1~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal pty;
    TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith());
    Screen s = TextScreen(c.name);
    std::atomic<bool> read{false};
    std::thread user([&] {
      // The backend waits once the screen shows.
      const std::string_view name = c.name;
      const std::u32string shown(name.begin(), name.end());
      ASSERT_TRUE(pty.WaitFor([&](const VtermScreen& vt) { return RowStartsWith(vt, 0, shown); }));
      for (const std::string& piece : c.pieces) {
        pty.Type(piece);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // A key typed once the paste is over, again until it is read (one
      // that comes too soon after the paste goes with it).
      for (int i = 0; i < 50 && !read; ++i) {
        std::this_thread::sleep_for(platform::terminal::KeyDecoder::kSequenceTimeout * 2);
        if (!read) pty.Type("x");
      }
    });
    EXPECT_EQ(backend.ReadKeyRaw(TextFrame(s)), keys::Char('x'));
    read = true;
    user.join();
  }
}

TEST(TtyBackend, CtrlCEndsTheProgramEvenWhenTypedAhead) {
  for (std::string typed : {"\x03", "a\x03"}) {
    PtyTerminal pty;
    TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith());
    Screen s;
    pty.Type(typed);
    ASSERT_TRUE(pty.WaitPending(typed.size()));
    EXPECT_THROW(backend.ReadKeyRaw(TextFrame(s)), platform::terminal::InterruptRequested);
  }
}

TEST(TtyBackend, LargerTerminalShowsTheScreenAtTheTopLeft) {
  PtyTerminal pty(100, 30);
  TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith());
  Screen s = TextScreen("corner");
  s.At(79, 24) = Cell{'Z', 0x07};
  backend.Present(TextFrame(s));
  EXPECT_TRUE(pty.WaitFor([](const VtermScreen& vt) {
    return RowStartsWith(vt, 0, U"corner") && vt.Char(79, 24) == U'Z' && vt.Char(80, 24) == U' ';
  }));
}

TEST(TtyBackend, SmallTerminalShowsANoticeUntilEnlarged) {
  PtyTerminal pty(60, 20);
  TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith());
  Screen s = TextScreen("full size");
  std::thread user([&] {
    ASSERT_TRUE(pty.WaitFor([](const VtermScreen& vt) {
      return RowStartsWith(vt, 0, U"Please enlarge the terminal");
    }));
    pty.Type("x");  // not for a screen nobody can see
    ASSERT_TRUE(pty.WaitConsumed());
    pty.Resize(80, 25);
    ::kill(::getpid(), SIGWINCH);
    ASSERT_TRUE(
        pty.WaitFor([](const VtermScreen& vt) { return RowStartsWith(vt, 0, U"full size"); }));
    pty.Type("y");
  });
  Key k = backend.ReadKeyRaw(TextFrame(s));
  user.join();
  EXPECT_EQ(k, keys::Char('y'));
}

TEST(TtyBackend, GraphicsMethodDetectedFromTheTerminalsAnswers) {
  struct Case {
    const char* reply;  // empty: the terminal says nothing
    bool multiplexer;
    GraphicsMethod want;
    int cellWidth, cellHeight;
  } cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4;22c", false, GraphicsMethod::Kitty, 8, 16},
      {"\x1b[6;20;10t\x1b[?63;1;4c", false, GraphicsMethod::Sixel, 10, 20},
      {"\x1b[?62;22c", false, GraphicsMethod::Text, 0, 0},
      {"", false, GraphicsMethod::Text, 0, 0},
      {"\x1b[?62;4c", true, GraphicsMethod::Text, 0, 0},
  };
  for (const Case& c : cases) {
    PtyTerminal pty;
    if (c.reply[0] != '\0') pty.AnswerQueries(c.reply);
    TtyBackend backend(pty.Slave(), pty.Slave(),
                       TtyOptionsWith(GraphicsMethod::Auto, c.multiplexer));
    Screen s = TextScreen("text again");
    Framebuffer fb;
    fb.Resize(640, 480);
    backend.Present(TextFrame(s));
    ASSERT_TRUE(
        pty.WaitFor([](const VtermScreen& vt) { return RowStartsWith(vt, 0, U"text again"); }));
    Frame f = TextFrame(s);
    f.graphics = &fb;
    backend.Present(f);
    EXPECT_EQ(backend.Method(), c.want) << c.reply;
    EXPECT_EQ(backend.Geometry().cellWidthPx, c.cellWidth) << c.reply;
    EXPECT_EQ(backend.Geometry().cellHeightPx, c.cellHeight) << c.reply;
    if (c.multiplexer) {
      EXPECT_EQ(pty.Output().find("\x1b[c"), std::string::npos) << "asked inside tmux";
    }
    // The graphics frame replaced the text; back to text, the unchanged
    // screen is drawn again in full.
    ASSERT_TRUE(
        pty.WaitFor([](const VtermScreen& vt) { return !RowStartsWith(vt, 0, U"text again"); }));
    backend.Present(TextFrame(s));
    EXPECT_TRUE(
        pty.WaitFor([](const VtermScreen& vt) { return RowStartsWith(vt, 0, U"text again"); }));
  }
}

// The PICK loop reads key after key over the same graph: the image goes out
// once, and again only when it changed.
TEST(TtyBackend, GraphicsFrameSentOnlyWhenItChanged) {
  PtyTerminal pty(80, 30);
  TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith(GraphicsMethod::Text));
  Screen s;
  Framebuffer fb;
  fb.Resize(640, 480);
  Frame f = TextFrame(s);
  f.graphics = &fb;
  // What each Present sent lies between two marks written after it.
  auto presentAndMark = [&](int n) {
    backend.Present(f);
    std::string mark = "\x1b]0;mark" + std::to_string(n) + "\x07";
    (void)!::write(pty.Slave(), mark.data(), mark.size());
    return mark;
  };
  std::string m1 = presentAndMark(1);
  std::string m2 = presentAndMark(2);
  fb.Set(10, 10, 15);
  std::string m3 = presentAndMark(3);
  std::string out;
  for (int i = 0; i < 1000 && out.find(m3) == std::string::npos; ++i) {
    out = pty.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  size_t a = out.find(m1), b = out.find(m2), c = out.find(m3);
  ASSERT_NE(c, std::string::npos);
  EXPECT_EQ(b, a + m1.size()) << "the same image went out twice";
  EXPECT_NE(out.substr(b + m2.size(), c - b - m2.size()).find("\x1b[2J"), std::string::npos)
      << "a changed image was not sent";
}

TEST(TtyBackend, OnlyOneAtATime) {
  PtyTerminal pty;
  TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith());
  EXPECT_THROW(TtyBackend(pty.Slave(), pty.Slave(), TtyOptionsWith()), std::logic_error);
}

TEST(TtyBackend, RefusesSomethingThatIsNotATerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_THROW(TtyBackend(fds[0], fds[1], TtyOptionsWith()), std::runtime_error);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace

namespace {

// A graph in a terminal below 80 x 25 asks for 80 x 25 (what the text
// rendering really needs) and ignores keys, but Q leads out of the graph.
TEST(TtyBackend, GraphInATooSmallTerminalAsksForItsSizeAndLetsQThrough) {
  PtyTerminal pty(70, 20);
  TtyBackend backend(pty.Slave(), pty.Slave(), TtyOptionsWith(GraphicsMethod::Text));
  Screen s = TextScreen("text");
  Framebuffer fb;
  fb.Resize(640, 480);
  Frame f = TextFrame(s);
  f.graphics = &fb;
  std::thread user([&] {
    ASSERT_TRUE(pty.WaitFor([](const VtermScreen& vt) {
      return RowStartsWith(vt, 0, U"Please enlarge the terminal to 80 x 25.");
    }));
    pty.Type("x");  // ignored while the graph cannot be seen
    ASSERT_TRUE(pty.WaitConsumed());
    pty.Type("Q");
  });
  Key k = backend.ReadKeyRaw(f);
  user.join();
  EXPECT_EQ(k, keys::Char('Q'));
}

// The default adapter's 30-row graph in an 80 x 25 terminal: drawn scaled,
// its last text row on the terminal's last row, in the text screen's colours.
TEST(TtyBackend, VgaGraphScaledIntoAnEightyByTwentyFiveTerminal) {
  struct Case {
    const char* name;
    ColourMode mode;
    bool noColour;
    std::string want, never;
  };
  const Case cases[] = {
      {"24-bit", ColourMode::TrueColour, false, "\x1b[38;2;255;255;85m", "\x1b[38;5;"},
      {"256", ColourMode::Cube256, false, "\x1b[38;5;", "38;2;"},
      {"16", ColourMode::Ansi16, false, "\x1b[93m", "38;"},
      {"NO_COLOR", ColourMode::TrueColour, true, "LAST", "38;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal pty(80, 25);
    TtyOptions o = TtyOptionsWith(GraphicsMethod::Text);
    o.colours = c.mode;
    o.noColour = c.noColour;
    TtyBackend backend(pty.Slave(), pty.Slave(), o);
    Screen s = TextScreen("text");
    Framebuffer fb;
    fb.Resize(640, 480);
    fb.SetMode(16, 16);
    platform::GraphicsScreen gs(fb);
    gs.SetTextColour(14);
    gs.WriteText(1, 1, "FIRST");
    gs.WriteText(1, 30, "LAST");
    Frame f = TextFrame(s);
    f.graphics = &fb;
    backend.Present(f);
    EXPECT_TRUE(pty.WaitFor([](const VtermScreen& vt) {
      return RowStartsWith(vt, 0, U"FIRST") && RowStartsWith(vt, 24, U"LAST");
    }));
    const std::string out = pty.Output();
    const size_t graph = out.find("FIRST");
    ASSERT_NE(graph, std::string::npos);
    const std::string frame = out.substr(out.rfind("\x1b[?2026h", graph));
    EXPECT_NE(frame.find(c.want), std::string::npos);
    EXPECT_EQ(frame.find(c.never), std::string::npos);
  }
}

}  // namespace
