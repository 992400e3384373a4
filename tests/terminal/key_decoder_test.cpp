#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::terminal::InputEvent;
using platform::terminal::KeyDecoder;
using platform::terminal::Millis;
namespace keys = platform::keys;
namespace tscan = platform::terminal::scan;

constexpr Key F(int n) {
  return Key{0, static_cast<uint8_t>(58 + n)};
}  // F1..F10

// Everything the decoder gives for `input` fed at once, after the timeout.
std::vector<InputEvent> DecodeAll(std::string_view input) {
  KeyDecoder d;
  d.Feed(input, Millis(0));
  d.Tick(Millis(1000));
  std::vector<InputEvent> out;
  while (d.HasEvent()) out.push_back(d.Pop());
  return out;
}

// The same with one byte per read, each 1 ms after the last.
std::vector<InputEvent> DecodeBytewise(std::string_view input) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  Millis t(0);
  for (char c : input) {
    d.Feed(std::string_view(&c, 1), t);
    t += Millis(1);
    while (d.HasEvent()) out.push_back(d.Pop());
  }
  d.Tick(t + Millis(1000));
  while (d.HasEvent()) out.push_back(d.Pop());
  return out;
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (e.kind != InputEvent::Kind::Key)
      s += e.kind == InputEvent::Kind::Interrupt ? "[int]" : "[susp]";
    else
      s.append(1, '(')
          .append(std::to_string(e.key.ch))
          .append(1, ',')
          .append(std::to_string(e.key.scan))
          .append(1, ')');
  }
  return s;
}

struct DecoderCase {
  const char* family;
  std::string bytes;
  std::vector<Key> want;
};

const std::vector<DecoderCase>& Cases() {
  static const std::vector<DecoderCase> cases = {
      // xterm, normal cursor mode
      {"xterm", "\x1b[A", {keys::Up}},
      {"xterm", "\x1b[B", {keys::Down}},
      {"xterm", "\x1b[C", {keys::Right}},
      {"xterm", "\x1b[D", {keys::Left}},
      {"xterm", "\x1b[H", {keys::Home}},
      {"xterm", "\x1b[F", {keys::End}},
      {"xterm", "\x1bOP", {keys::F1}},
      // xterm, application cursor mode (SS3)
      {"xterm app", "\x1bOA", {keys::Up}},
      {"xterm app", "\x1bOB", {keys::Down}},
      {"xterm app", "\x1bOC", {keys::Right}},
      {"xterm app", "\x1bOD", {keys::Left}},
      {"xterm app", "\x1bOH", {keys::Home}},
      {"xterm app", "\x1bOF", {keys::End}},
      {"xterm app", "\x1bOM", {keys::Enter}},
      // modifier parameters are tolerated
      {"xterm mod", "\x1b[1;5A", {keys::Up}},
      {"xterm mod", "\x1b[1;2D", {keys::Left}},
      {"xterm mod", "\x1b[1;3H", {keys::Home}},
      {"xterm mod", "\x1b[1;5F", {keys::End}},
      {"xterm mod", "\x1b[1;2P", {keys::F1}},
      {"xterm mod", "\x1b[11;5~", {keys::F1}},
      {"xterm mod", "\x1bO2P", {keys::F1}},
      {"xterm mod", "\x1b[1P", {keys::F1}},
      {"xterm", "\x1bOQ\x1bOR\x1bOS", {F(2), F(3), F(4)}},
      {"xterm", "\x1b[15~\x1b[21~\x1b[24~", {F(5), F(10), Key{0, tscan::F12}}},
      // VT220 "~" codes
      {"vt220", "\x1b[11~", {keys::F1}},
      {"vt220", "\x1b[1~", {keys::Home}},
      {"vt220", "\x1b[4~", {keys::End}},
      {"vt220", "\x1b[2~\x1b[3~", {Key{0, tscan::Insert}, Key{0, tscan::Delete}}},
      {"vt220", "\x1b[5~\x1b[6~", {Key{0, tscan::PageUp}, Key{0, tscan::PageDown}}},
      // rxvt
      {"rxvt", "\x1b[7~", {keys::Home}},
      {"rxvt", "\x1b[8~", {keys::End}},
      {"rxvt", "\x1b[a\x1b[b\x1b[c\x1b[d", {keys::Up, keys::Down, keys::Right, keys::Left}},
      {"rxvt", "\x1bOa", {keys::Up}},
      {"rxvt", "\x1b[11^", {keys::F1}},
      {"rxvt", "\x1b[7$", {keys::Home}},
      // Linux console
      {"linux", "\x1b[[A", {keys::F1}},
      {"linux", "\x1b[[B\x1b[[E", {F(2), F(5)}},
      {"linux", "\x1b[1~\x1b[4~", {keys::Home, keys::End}},
      {"linux", "\x1b[A\x1b[D", {keys::Up, keys::Left}},
      // tmux and screen
      {"tmux", "\x1bOP", {keys::F1}},
      {"tmux", "\x1b[1~", {keys::Home}},
      {"tmux", "\x1b[4~", {keys::End}},
      {"tmux", "\x1bOA\x1bOB", {keys::Up, keys::Down}},
      {"screen", "\x1b[1;2A", {keys::Up}},
      // plain keys
      {"plain", "\r", {keys::Enter}},
      {"plain", "\n", {keys::Enter}},
      {"plain", " ", {keys::Space}},
      {"plain", "aZ9~", {keys::Char('a'), keys::Char('Z'), keys::Char('9'), keys::Char('~')}},
      {"plain", "\x7f", {Key{8, tscan::Backspace}}},
      {"plain", "\t", {Key{9, tscan::Tab}}},
      {"plain", "\x01\x02\x1c\x00", {}},
      // UTF-8 characters of the code page's upper half come in as their byte
      {"utf8", "\xc3\xa9", {Key{0x82, 0}}},                        // é
      {"utf8", "\xc3\xbc\xc2\xb5", {Key{0x81, 0}, Key{0xE6, 0}}},  // ü µ
      {"utf8", "\xe2\x96\x91", {Key{0xB0, 0}}},                    // ░
      {"utf8", "\xe2\x98\xba", {}},                                // ☺: would be byte 1
      {"utf8", "\xe2\x82\xac", {}},                                // €: not in the code page
      {"utf8", "\xf0\x9f\x98\x80", {}},                            // an emoji
      {"utf8 broken",
       "\xc3"
       "a",
       {keys::Char('a')}},
      {"utf8 broken",
       "\x80\xbf\xc0\xff"
       "b",
       {keys::Char('b')}},
      {"utf8 broken", "\xe0\x80\xaf", {}},  // overlong
      // unknown sequences and terminal replies are swallowed whole
      {"unknown", "\x1b[201~", {}},
      {"unknown", "\x1b[99999999999999999999~", {}},
      {"unknown", "\x1b[?62;4c", {}},
      {"unknown", "\x1b[12;40R", {}},
      {"unknown", "\x1b[<0;10;5M", {}},
      {"unknown", "\x1b[13u", {}},
      {"unknown", "\x1b[27;5;13~", {}},
      {"unknown", "\x1b[?2026;2$y", {}},
      {"unknown", "\x1b]11;rgb:0000/0000/0000\x07", {}},
      {"unknown", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
      {"unknown", "\x1b_Gi=31;OK\x1b\\", {}},
      {"unknown", "\x1bP1$r0m\x1b\\", {}},
      {"unknown", "\x1bx", {}},
      {"unknown", "\x1b\xc3\xa9", {}},
      {"unknown", "\x1b[[Z", {}},
      {"unknown", "\x1bOz", {}},
      // mouse reports: X10 (three bytes after CSI M, any values), SGR, urxvt
      {"mouse", "\x1b[M !!", {}},
      {"mouse", "\x1b[M#\xff\xff", {}},
      {"mouse", "\x1b[M\x1b\x1b\x1b", {}},
      {"mouse", "\x1b[<0;10;5m", {}},
      {"mouse", "\x1b[32;10;5M", {}},
      // the 8-bit forms of CSI and SS3, and 8-bit string replies
      {"8-bit",
       "\x9b"
       "A",
       {}},
      {"8-bit",
       "\x9b"
       "11~",
       {}},
      {"8-bit",
       "\x9b"
       "1;5H",
       {}},
      {"8-bit", "\x9bM !!", {}},
      {"8-bit", "\x8fP", {}},
      {"8-bit",
       "\x9d"
       "11;rgb:0000/0000/0000\x9c",
       {}},
      {"8-bit",
       "\x90"
       "1$r0m\x1b\\",
       {}},
      {"utf8", "\xe2\x95\x9b", {Key{0xBE, 0}}},  // ╛: 0x9B inside a character
      // a bracketed paste is dropped whole, whatever it holds
      {"paste", "\x1b[200~quit the program\r\x1b[201~", {}},
      {"paste", "\x1b[200~p\x03\x1a\x1b[A\x1b\x1b[201\x1b[20~\x1b[201~", {}},
      {"paste", "\x1b[200~\x1b[201~", {}},
      {"paste",
       "\x9b"
       "200~q\x1b[201~",
       {}},
      // Esc before a sequence in the same read
      {"esc", "\x1b\x1b[11~", {keys::Esc, keys::F1}},
      {"esc", "\x1b\x1b\x1b[A", {keys::Esc, keys::Esc, keys::Up}},
      {"esc", "\x1b\r", {keys::Esc, keys::Enter}},
  };
  return cases;
}

// Every sequence, whole and one byte per read, with letters around it that
// must survive: a sequence takes exactly its own bytes.
TEST(KeyDecoder, SequencesOfEveryTerminalFamily) {
  for (const DecoderCase& c : Cases()) {
    std::vector<Key> want = {keys::Char('x')};
    want.insert(want.end(), c.want.begin(), c.want.end());
    want.push_back(keys::Char('y'));
    std::vector<InputEvent> expected;
    for (Key k : want) expected.push_back(InputEvent{InputEvent::Kind::Key, k});
    std::string input = "x" + c.bytes + "y";
    EXPECT_EQ(DecodeAll(input), expected)
        << c.family << " whole: " << Describe(DecodeAll(input)) << " want " << Describe(expected);
    EXPECT_EQ(DecodeBytewise(input), expected)
        << c.family << " split: " << Describe(DecodeBytewise(input)) << " want "
        << Describe(expected);
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  d.Feed("\x1b", Millis(100));
  ASSERT_TRUE(d.Deadline().has_value());
  EXPECT_EQ(*d.Deadline(), Millis(100) + KeyDecoder::kSequenceTimeout);
  EXPECT_FALSE(d.Next(Millis(120)).has_value());
  auto e = d.Next(*d.Deadline());
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->key, keys::Esc);
  EXPECT_FALSE(d.Deadline().has_value());
  // Two Esc presses in one read: the second waits its own timeout.
  d.Feed("\x1b\x1b", Millis(200));
  EXPECT_EQ(d.Pop().key, keys::Esc);
  EXPECT_FALSE(d.HasEvent());
  EXPECT_EQ(d.Next(Millis(250)), (InputEvent{InputEvent::Kind::Key, keys::Esc}));
  // A letter typed later is a letter, not Alt with it.
  d.Feed("O", Millis(300));
  EXPECT_EQ(d.Pop().key, keys::Char('O'));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheTimeout) {
  KeyDecoder d;
  d.Feed("\x1b", Millis(0));
  d.Feed("[", Millis(20));
  d.Feed("1", Millis(40));
  d.Feed("1~", Millis(60));  // each byte within the timeout of the last
  auto e = d.Next(Millis(61));
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->key, keys::F1);
  EXPECT_FALSE(d.HasEvent());
}

TEST(KeyDecoder, FragmentLeftTooLongIsDropped) {
  KeyDecoder d;
  d.Feed("\x1b[1", Millis(0));
  d.Feed("a", Millis(200));  // the fragment ended first; "a" is a letter
  ASSERT_TRUE(d.HasEvent());
  EXPECT_EQ(d.Pop().key, keys::Char('a'));
  EXPECT_FALSE(d.HasEvent());
}

TEST(KeyDecoder, CtrlCAndCtrlZAreRequestsNotKeys) {
  EXPECT_EQ(DecodeAll("a\x03"
                      "b\x1a"),
            (std::vector<InputEvent>{{InputEvent::Kind::Key, keys::Char('a')},
                                     {InputEvent::Kind::Interrupt, {}},
                                     {InputEvent::Kind::Key, keys::Char('b')},
                                     {InputEvent::Kind::Suspend, {}}}));
}

TEST(KeyDecoder, DiscardDropsTypedAheadKeysButKeepsRequests) {
  KeyDecoder d;
  d.Feed(
      "ab\x03"
      "c\x1b[",
      Millis(0));
  d.DiscardKeys();
  ASSERT_TRUE(d.HasEvent());
  EXPECT_EQ(d.Pop().kind, InputEvent::Kind::Interrupt);
  EXPECT_FALSE(d.HasEvent());
  // The rest of the sequence that was under way belongs to a discarded key.
  d.Feed("A", Millis(5));
  EXPECT_FALSE(d.HasEvent());
  d.Feed("d", Millis(6));
  ASSERT_TRUE(d.HasEvent());
  EXPECT_EQ(d.Pop().key, keys::Char('d'));
  // A lone Esc typed ahead is discarded too.
  d.Feed("\x1b", Millis(10));
  d.DiscardKeys();
  EXPECT_FALSE(d.Next(Millis(500)).has_value());
  d.Feed("\x1b", Millis(600));
  EXPECT_EQ(d.Next(Millis(700)), (InputEvent{InputEvent::Kind::Key, keys::Esc}));
}

// A bracketed paste may arrive in pieces with pauses; one whose end never
// comes ends when the input has been quiet for the paste timeout, and keys
// typed after that count.
TEST(KeyDecoder, BracketedPasteInPiecesAndOneWithoutItsEnd) {
  KeyDecoder d;
  const Millis gap = KeyDecoder::kPasteTimeout - Millis(1);
  Millis t(0);
  for (std::string_view piece : {"\x1b[200~quit", " the pro", "gram\r\x1b[2", "01~"}) {
    d.Feed(piece, t);
    EXPECT_FALSE(d.HasEvent()) << piece;
    t += gap;
  }
  EXPECT_FALSE(d.Deadline().has_value());
  d.Feed("a", t);
  EXPECT_EQ(d.Next(t), (InputEvent{InputEvent::Kind::Key, keys::Char('a')}));

  d.Feed("\x1b[200~q", Millis(10000));
  EXPECT_EQ(d.Deadline(), Millis(10000) + KeyDecoder::kPasteTimeout);
  d.Feed("\x03x", Millis(10400));  // still pasted
  EXPECT_FALSE(d.Next(Millis(10899)).has_value());
  EXPECT_FALSE(d.Next(Millis(10900)).has_value());  // the paste given up
  EXPECT_FALSE(d.Deadline().has_value());
  d.Feed("q", Millis(11000));
  EXPECT_EQ(d.Next(Millis(11000)), (InputEvent{InputEvent::Kind::Key, keys::Char('q')}));
}

TEST(KeyDecoder, DiscardEventsDropsRequestsToo) {
  KeyDecoder d;
  d.Feed("ab\x03\x1a\x1b[", Millis(0));
  EXPECT_EQ(d.PendingCharacters(), 2u);
  d.DiscardEvents();
  EXPECT_FALSE(d.HasEvent());
  EXPECT_EQ(d.PendingCharacters(), 0u);
  d.Feed("A", Millis(5));  // the rest of a sequence under way
  EXPECT_FALSE(d.HasEvent());
  // Esc and the keys of sequences are not characters.
  d.Feed("\x1b\x1b[A\x1bOP x\r", Millis(10));
  EXPECT_EQ(d.PendingCharacters(), 3u);
}

// Random bytes: nothing but keys a PC keyboard has, and never a control
// character as an ordinary key other than Enter, Esc, Tab and Backspace.
TEST(KeyDecoder, RandomInputGivesOnlyPlausibleKeys) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255), len(1, 40);
  KeyDecoder d;
  Millis t(0);
  size_t keysSeen = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string chunk;
    int n = len(rng);
    for (int i = 0; i < n; ++i) {
      int b = byte(rng);
      // Lean towards the bytes sequences are made of.
      if (b < 64) b = "\x1b[O;0123456789~ABCDHFP\r"[b % 23];
      chunk.push_back(static_cast<char>(b));
    }
    t += Millis(round % 7 == 0 ? 100 : 3);
    d.Feed(chunk, t);
    while (d.HasEvent()) {
      InputEvent e = d.Pop();
      if (e.kind != InputEvent::Kind::Key) continue;
      ++keysSeen;
      if (e.key.ch == 0) {
        EXPECT_TRUE((e.key.scan >= 59 && e.key.scan <= 68) ||
                    (e.key.scan >= 71 && e.key.scan <= 83) || e.key.scan == tscan::F12 ||
                    e.key.scan == tscan::F11)
            << int(e.key.scan);
      } else if (e.key.ch < 32 || e.key.ch == 127) {
        EXPECT_TRUE(e.key.ch == 13 || e.key.ch == 27 || e.key.ch == 9 || e.key.ch == 8)
            << int(e.key.ch);
      }
    }
  }
  EXPECT_GT(keysSeen, 1000u);
}

}  // namespace
