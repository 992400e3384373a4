#include "platform/terminal/key_decoder.h"

#include "platform/cp437.h"

namespace platform::terminal {

namespace {

constexpr uint8_t kEsc = 0x1B;
// The 8-bit forms of CSI and SS3, and of the introducers of a terminal's
// string replies (DCS, SOS, OSC, PM, APC) with the string terminator.
constexpr uint8_t kCsi8 = 0x9B;
constexpr uint8_t kSs38 = 0x8F;
constexpr uint8_t kSt8 = 0x9C;
constexpr bool IsStringIntroducer8(uint8_t b) {
  return b == 0x90 || b == 0x98 || b == 0x9D || b == 0x9E || b == 0x9F;
}
// What a terminal sends at the end of a bracketed paste.
constexpr std::string_view kPasteEnd = "\x1b[201~";

constexpr Key Extended(uint8_t scanCode) {
  return Key{0, scanCode};
}

// The key of a VT220 "CSI n ~" code (also rxvt's "^", "$" and "@" forms).
std::optional<Key> TildeKey(int code) {
  switch (code) {
    case 1:
    case 7:
      return keys::Home;
    case 2:
      return Extended(scan::Insert);
    case 3:
      return Extended(scan::Delete);
    case 4:
    case 8:
      return keys::End;
    case 5:
      return Extended(scan::PageUp);
    case 6:
      return Extended(scan::PageDown);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:  // F1..F5
      return Extended(static_cast<uint8_t>(platform::scan::F1 + code - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:  // F6..F10
      return Extended(static_cast<uint8_t>(platform::scan::F1 + 5 + code - 17));
    case 23:
      return Extended(scan::F11);
    case 24:
      return Extended(scan::F12);
    default:
      return std::nullopt;
  }
}

// Keys named by a final letter, shared by CSI and SS3 forms; scan code 0
// where a letter names no key.
constexpr std::array<Key, 128> kLetterKeys = [] {
  std::array<Key, 128> t{};
  t['A'] = t['a'] = keys::Up;
  t['B'] = t['b'] = keys::Down;
  t['C'] = t['c'] = keys::Right;
  t['D'] = t['d'] = keys::Left;
  t['H'] = keys::Home;
  t['F'] = keys::End;
  for (int i = 0; i < 4; ++i)  // P, Q, R, S: F1..F4
    t[static_cast<size_t>('P' + i)] = Extended(static_cast<uint8_t>(platform::scan::F1 + i));
  return t;
}();

std::optional<Key> LetterKey(uint8_t final) {
  if (final >= 128 || kLetterKeys[final].scan == 0) return std::nullopt;
  return kLetterKeys[final];
}

}  // namespace

void KeyDecoder::ParamByte(uint8_t b) {
  if (paramCount_ == 0) paramCount_ = 1;
  if (b == ';') {
    if (paramCount_ < kMaxParams) ++paramCount_;
    return;
  }
  int& v = params_[static_cast<size_t>(paramCount_ - 1)];
  if (v < 100000) v = v * 10 + (b - '0');  // capped: huge numbers name no key
}

void KeyDecoder::Feed(std::string_view bytes, Millis now) {
  // A fragment left waiting too long ends before the new bytes are read.
  Tick(now);
  // Every byte goes through the one state machine, with no path of its own
  // for whole sequences or runs of text: keys arriving one byte per read
  // decode at about 70 MB/s, in reads of 4 KB at about 100 MB/s, and a
  // bracketed paste at about 280 MB/s (bench/terminal_keys.cpp), far beyond
  // any typist, link or paste.
  for (const char c : bytes) Step(static_cast<uint8_t>(c));
  if (state_ != State::Ground) lastByte_ = now;
}

void KeyDecoder::Tick(Millis now) {
  if (state_ == State::Ground || now < *Deadline()) return;
  Finish(state_ == State::Esc ? std::optional<Key>(keys::Esc) : std::nullopt);
}

std::optional<Millis> KeyDecoder::Deadline() const {
  if (state_ == State::Ground) return std::nullopt;
  return lastByte_ + (state_ == State::Paste ? kPasteTimeout : kSequenceTimeout);
}

std::optional<InputEvent> KeyDecoder::Next(Millis now) {
  Tick(now);
  if (!HasEvent()) return std::nullopt;
  return Pop();
}

void KeyDecoder::DiscardKeys(bool (*keep)(const Key&)) {
  size_t kept = 0;
  for (size_t i = head_; i < events_.size(); ++i)
    if (events_[i].kind != InputEvent::Kind::Key || (keep != nullptr && keep(events_[i].key)))
      events_[kept++] = events_[i];
  events_.resize(kept);
  head_ = 0;
  if (state_ != State::Ground) muted_ = true;
}

void KeyDecoder::DiscardEvents() {
  events_.clear();
  head_ = 0;
  if (state_ != State::Ground) muted_ = true;
}

size_t KeyDecoder::PendingCharacters() const {
  size_t n = 0;
  for (size_t i = head_; i < events_.size(); ++i)
    if (events_[i].kind == InputEvent::Kind::Key && events_[i].key.ch != 0 &&
        events_[i].key.ch != keys::Esc.ch)
      ++n;
  return n;
}

void KeyDecoder::PasteByte(uint8_t b) {
  if (b == static_cast<uint8_t>(kPasteEnd[pasteEnd_])) {
    if (++pasteEnd_ == kPasteEnd.size()) Finish(std::nullopt);
  } else {
    // The marker's first byte appears nowhere else in it.
    pasteEnd_ = b == kEsc ? 1 : 0;
  }
}

void KeyDecoder::Emit(InputEvent::Kind kind, Key key) {
  events_.push_back(InputEvent{kind, key});
}

void KeyDecoder::Finish(std::optional<Key> key) {
  if (key && !muted_) Emit(InputEvent::Kind::Key, *key);
  muted_ = false;
  state_ = State::Ground;
}

void KeyDecoder::Step(uint8_t b) {
  switch (state_) {
    case State::Ground:
      Ground(b);
      return;
    case State::Esc:
      if (b == '[') {
        StartCsi();
        state_ = State::Csi;
      } else if (b == 'O') {
        StartCsi();
        state_ = State::Ss3;
      } else if (b == kEsc) {
        // ESC ESC: the first was the Esc key, the second starts a sequence.
        Finish(keys::Esc);
        state_ = State::Esc;
      } else if (b == 'P' || b == ']' || b == '_' || b == '^' || b == 'X') {
        state_ = State::String;  // DCS, OSC, APC, PM, SOS: a terminal's reply
      } else if (b >= 0x20 && b < 0x7F) {
        Finish(std::nullopt);  // Alt with a character: no PC key
      } else if (b >= 0xC2 && b <= 0xF4) {
        // Alt with a non-ASCII character: swallow the whole character.
        muted_ = true;
        state_ = State::Ground;
        Ground(b);
      } else {
        // A control byte after ESC: the Esc key, then that byte on its own.
        Finish(keys::Esc);
        Ground(b);
      }
      return;
    case State::Csi:
      CsiByte(b);
      return;
    case State::CsiLinux:
      // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
      if (b >= 'A' && b <= 'E')
        Finish(Extended(static_cast<uint8_t>(platform::scan::F1 + b - 'A')));
      else
        Finish(std::nullopt);
      return;
    case State::Ss3:
      Ss3Byte(b);
      return;
    case State::String:
      if (b == 0x07 || b == kSt8) {
        Finish(std::nullopt);
      } else if (b == kEsc) {
        state_ = State::StringEsc;
      }
      return;
    case State::StringEsc:
      if (b == '\\') {
        Finish(std::nullopt);
      } else {
        // A string cut short by a new sequence.
        Finish(std::nullopt);
        state_ = State::Esc;
        Step(b);
      }
      return;
    case State::Utf8:
      Utf8Byte(b);
      return;
    case State::Mouse:
      // Any byte is a coordinate or the button; the report names no key.
      if (--mouseBytes_ == 0) Finish(std::nullopt);
      return;
    case State::Paste:
      PasteByte(b);
      return;
  }
}

void KeyDecoder::Ground(uint8_t b) {
  if (b >= 0x21 && b < 0x7F) {
    Emit(InputEvent::Kind::Key, keys::Char(static_cast<char>(b)));
    return;
  }
  switch (b) {
    case kEsc:
      state_ = State::Esc;
      return;
    case ' ':
      Emit(InputEvent::Kind::Key, keys::Space);
      return;
    case '\r':
    case '\n':
      Emit(InputEvent::Kind::Key, keys::Enter);
      return;
    case 0x03:
      Emit(InputEvent::Kind::Interrupt);
      return;
    case 0x1A:
      Emit(InputEvent::Kind::Suspend);
      return;
    // The 8-bit forms of sequences, which no keyboard sends: read by their
    // grammar and dropped whole.
    case kCsi8:
      StartCsi();
      state_ = State::Csi;
      muted_ = true;
      return;
    case kSs38:
      StartCsi();
      state_ = State::Ss3;
      muted_ = true;
      return;
    case 0x08:
    case 0x7F:
      Emit(InputEvent::Kind::Key, Key{8, scan::Backspace});
      return;
    case '\t':
      Emit(InputEvent::Kind::Key, Key{9, scan::Tab});
      return;
    default:
      break;
  }
  if (IsStringIntroducer8(b)) {
    state_ = State::String;
    return;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    codePoint_ = b & 0x1Fu;
    utf8Needed_ = 1;
    utf8Min_ = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    codePoint_ = b & 0x0Fu;
    utf8Needed_ = 2;
    utf8Min_ = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    codePoint_ = b & 0x07u;
    utf8Needed_ = 3;
    utf8Min_ = 0x10000;
  } else {
    muted_ = false;  // other control bytes and stray UTF-8 bytes mean nothing
    return;
  }
  state_ = State::Utf8;
}

void KeyDecoder::Utf8Byte(uint8_t b) {
  if ((b & 0xC0) != 0x80) {
    // A broken character: drop it and read the byte afresh.
    Finish(std::nullopt);
    Ground(b);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (b & 0x3Fu);
  if (--utf8Needed_ > 0) return;
  std::optional<Key> key;
  bool valid = codePoint_ >= utf8Min_ && codePoint_ <= 0x10FFFF &&
               !(codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF);
  if (valid) {
    // Only the upper half of the code page: the lower glyphs (☺, ♥ ...)
    // would otherwise come in as control characters.
    std::optional<uint8_t> byte = UnicodeToCp437(codePoint_);
    if (byte && *byte >= 0x80) key = Key{*byte, 0};
  }
  Finish(key);
}

void KeyDecoder::StartCsi() {
  params_.fill(0);
  paramCount_ = 0;
  privateMarker_ = false;
  intermediate_ = false;
}

void KeyDecoder::CsiByte(uint8_t b) {
  if ((b >= '0' && b <= '9') || b == ';') {
    ParamByte(b);
  } else if (b == ':') {
    // Sub-parameters (modifier details) carry nothing we need.
  } else if (b >= '<' && b <= '?') {
    privateMarker_ = true;
  } else if (b == '[' && paramCount_ == 0 && !privateMarker_ && !intermediate_) {
    state_ = State::CsiLinux;
  } else if (b == '$' && !privateMarker_ && !intermediate_ && paramCount_ > 0) {
    DispatchCsi(b);  // rxvt's shifted "~" codes end in "$"
  } else if (b >= 0x20 && b <= 0x2F) {
    intermediate_ = true;
  } else if (b >= 0x40 && b <= 0x7E) {
    DispatchCsi(b);
  } else {
    // A control byte cuts the sequence short; the byte counts on its own.
    Finish(std::nullopt);
    Ground(b);
  }
}

void KeyDecoder::DispatchCsi(uint8_t final) {
  if (privateMarker_ || intermediate_) {
    Finish(std::nullopt);  // terminal replies and mouse reports
    return;
  }
  int first = paramCount_ > 0 ? params_[0] : 0;
  switch (final) {
    case 'M':
      // "CSI M" and three bytes: an X10 mouse report (no key is CSI M).
      if (paramCount_ == 0) {
        state_ = State::Mouse;
        mouseBytes_ = 3;
        return;
      }
      Finish(std::nullopt);
      return;
    case '~':
      if (first == 200 && paramCount_ == 1) {
        state_ = State::Paste;
        pasteEnd_ = 0;
        return;
      }
      [[fallthrough]];
    case '^':
    case '$':
    case '@':
      Finish(TildeKey(first));
      return;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      // "CSI 1 ; m P" is a modified F1; with other parameters (a cursor
      // position report ends in R) it is no key.
      Finish(first <= 1 ? LetterKey(final) : std::nullopt);
      return;
    default:
      Finish(LetterKey(final));
      return;
  }
}

void KeyDecoder::Ss3Byte(uint8_t b) {
  if (b >= 0x30 && b <= 0x3F) return;  // old forms of modifiers: "ESC O 2 P"
  if (b >= 0x40 && b <= 0x7E) {
    DispatchSs3(b);
    return;
  }
  Finish(std::nullopt);
  Ground(b);
}

void KeyDecoder::DispatchSs3(uint8_t final) {
  if (final == 'M') {
    Finish(keys::Enter);  // the keypad's Enter in application mode
    return;
  }
  Finish(LetterKey(final));
}

}  // namespace platform::terminal
