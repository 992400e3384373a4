#include "tui/data_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tui {
namespace {

using platform::Key;
namespace scan = platform::scan;

constexpr int kMaxDecimals = 20;
constexpr int kMaxWidth = 78;  // no field is wider than the screen

int ClampDecimals(int decimals) {
  return std::clamp(decimals, 0, kMaxDecimals);
}
int ClampWidth(int width) {
  return std::clamp(width, 0, kMaxWidth);
}

bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

// The value text of a text field: up to the first NUL.
std::string_view ShownText(const FieldDef& f) {
  std::string_view t = f.text;
  const size_t nul = t.find('\0');
  return nul == std::string_view::npos ? t : t.substr(0, nul);
}

// Writes a field's value at its place. In normal colours a text shorter than
// the field is padded with blanks, so a longer text shown before leaves no
// trace; the highlight covers the text only.
void WriteValue(Ui& ui, const FieldDef& f, bool highlighted = false) {
  auto& win = ui.Win();
  win.GotoXY(f.column + 1, f.row);
  switch (f.kind) {
    case FieldKind::Text: {
      std::string t(ShownText(f));
      const size_t room = std::min<size_t>(f.maxLength, kMaxTextLength);
      if (!highlighted && t.size() < room) t.resize(room, ' ');
      win.WriteCp437(t);
      break;
    }
    case FieldKind::Real:
      WriteReal(ui, f.value, f.decimals, f.width);
      break;
    case FieldKind::Cardinal:
      win.WriteCard(f.cardinal, ClampWidth(f.width));
      break;
  }
}

// The edited text of a real field back to a number: digits with at most one
// point and at least one digit; anything else (a space between digits, a
// blank field) is no number.
std::optional<double> ParseDigits(std::string_view t) {
  bool point = false, digit = false;
  for (char c : t) {
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (IsDigit(static_cast<uint8_t>(c))) {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  std::string s(t);
  if (s.front() == '.') s.insert(s.begin(), '0');
  double v = 0.0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string_view StripLeadingZerosAndSpaces(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == '0' || t[i] == ' ')) ++i;
  return t.substr(i);
}

std::optional<double> ParseReal(std::string_view t, bool signedReals) {
  if (!signedReals) return ParseDigits(StripLeadingZerosAndSpaces(t));
  if (t.empty()) return std::nullopt;
  const bool negative = t.front() == '-';
  auto v = ParseDigits(StripLeadingZerosAndSpaces(t.substr(1)));
  if (v && negative) *v = -*v;
  return v;
}

// Cursor movement over the positions 0..last of an editor, stepping over the
// fixed point (at `point`, or none when it lies beyond the last position).
struct Cursor {
  int last = 0;
  int point = -1;
  int pos = 0;

  void Right() {
    for (int step = 0; step < 2; ++step) {
      pos = pos >= last ? 0 : pos + 1;
      if (pos != point) return;
    }
  }
  void Left() {
    for (int step = 0; step < 2; ++step) {
      pos = pos <= 0 ? last : pos - 1;
      if (pos != point) return;
    }
  }
  void Home() { pos = point == 0 && last > 0 ? 1 : 0; }
  void End() { pos = point == last && last > 0 ? last - 1 : last; }
  // Moves for Home, End, Left and Right; false for any other key.
  bool Move(const Key& k) {
    if (k.Ordinary()) return false;
    switch (k.scan) {
      case scan::Home:
        Home();
        return true;
      case scan::End:
        End();
        return true;
      case scan::Left:
        Left();
        return true;
      case scan::Right:
        Right();
        return true;
      default:
        return false;
    }
  }
};

bool IsEnter(const Key& k) {
  return k.Ordinary() && k.ch == 13;
}
bool IsEsc(const Key& k) {
  return k.Ordinary() && k.ch == 27;
}

// Writes one character of an editor's text at its position in the field.
void PutAt(Ui& ui, const FieldDef& f, int pos, char c) {
  ui.Win().GotoXY(f.column + 1 + pos, f.row);
  ui.Win().WriteChar(static_cast<uint8_t>(c));
}

Key ReadAt(Ui& ui, const FieldDef& f, int pos) {
  ui.Win().GotoXY(f.column + 1 + pos, f.row);
  return ui.ReadKeyRaw();
}

// The next key a number field acts on: Enter, Esc or an ordinary character.
// Movement keys move the cursor on the way, F1 shows the field's help and
// other extended keys are ignored.
Key NextNumberKey(Ui& ui, WindowId window, const FieldDef& field, uint16_t fieldIndex,
                  Cursor& cur) {
  for (;;) {
    Key k = ReadAt(ui, field, cur.pos);
    if (IsEnter(k) || IsEsc(k)) return k;
    if (cur.Move(k)) continue;
    if (k.Ordinary()) return k;
    if (k.scan == scan::F1) {
      ui.CallItemHelp(fieldIndex);
      ui.Win().SetCurrent(window);
    }
  }
}

Key RunEditor(Ui& ui, WindowId window, FieldDef& f, uint16_t index, bool signedReals) {
  switch (f.kind) {
    case FieldKind::Text:
      return EditText(ui, window, f, PrintableChars());
    case FieldKind::Real:
      return EditReal(ui, window, f, index, signedReals);
    case FieldKind::Cardinal:
      return EditCardinal(ui, window, f, index);
  }
  return platform::keys::Esc;
}

}  // namespace

bool FieldDef::SameValue(const FieldDef& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case FieldKind::Text:
      return ShownText(*this) == ShownText(o);
    case FieldKind::Real:
      return value == o.value || (std::isnan(value) && std::isnan(o.value));
    case FieldKind::Cardinal:
      return cardinal == o.cardinal;
  }
  return true;
}

std::bitset<256> PrintableChars() {
  std::bitset<256> s;
  for (int c = 32; c <= 126; ++c) s.set(static_cast<size_t>(c));
  return s;
}

// The value is taken as the decimal number of its 15 significant digits (the
// digits a double holds for certain), and that is rounded half up at the
// wanted decimal place. So 1.50515, whose nearest double lies a trifle below
// it, shows as 1.5052 with four decimals, as written.
std::optional<std::string> RealText(double value, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  decimals = ClampDecimals(decimals);
  char buf[32];
  const int len = std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  if (len < 20) return std::nullopt;
  // buf is "d.dddddddddddddde+XX": 15 digits and a decimal exponent.
  std::string digits;
  digits.push_back(buf[0]);
  digits.append(buf + 2, 14);
  int exponent = std::atoi(buf + 17);
  if (value == 0.0) exponent = 0;

  // Digit i stands for 10^(exponent - i); keep those down to 10^-decimals.
  const int last = exponent + decimals;
  if (last < 14) {
    const bool up = last + 1 >= 0 && digits[static_cast<size_t>(last + 1)] >= '5';
    digits.resize(static_cast<size_t>(std::max(last + 1, 0)));
    if (up) {
      int i = static_cast<int>(digits.size()) - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
        digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  auto digitAt = [&](int i) {
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
  };
  std::string text;
  for (int place = std::max(exponent, 0); place >= 0; --place)
    text.push_back(digitAt(exponent - place));
  if (decimals > 0) {
    text.push_back('.');
    for (int j = 1; j <= decimals; ++j) text.push_back(digitAt(exponent + j));
  }
  // A negative value that rounds to zero shows as zero, without a sign.
  const bool nonzero = text.find_first_of("123456789") != std::string::npos;
  if (value < 0.0 && nonzero) text.insert(text.begin(), '-');
  return text;
}

std::string RealFieldText(double value, int decimals, int width) {
  const size_t n = static_cast<size_t>(ClampWidth(width)) + 1;
  auto t = RealText(value, decimals);
  if (!t) return std::string(n, ' ');
  if (t->size() > n) return t->substr(0, n);
  return std::string(n - t->size(), ' ') + *t;
}

void WriteReal(Ui& ui, double value, int decimals, int width) {
  ui.Win().WriteCp437(RealFieldText(value, decimals, width));
}

Key EditText(Ui& ui, WindowId window, FieldDef& field, const std::bitset<256>& allowed) {
  auto& win = ui.Win();
  win.SetCurrent(window);
  const std::string original(ShownText(field));
  std::string text = original;
  const int positions = std::min<int>(field.maxLength, kMaxTextLength);
  Cursor cur{std::max(positions - 1, 0), -1, 0};
  win.CursorOn();
  Key k;
  for (;;) {
    k = ReadAt(ui, field, cur.pos);
    if (IsEnter(k) || IsEsc(k)) break;
    if (positions == 0) continue;
    if (cur.Move(k)) continue;
    if (!k.Ordinary() || !allowed.test(k.ch)) continue;
    const size_t p = static_cast<size_t>(cur.pos);
    if (p < text.size())
      text[p] = static_cast<char>(k.ch);
    else {
      text.resize(p, ' ');
      text.push_back(static_cast<char>(k.ch));
    }
    PutAt(ui, field, cur.pos, text[p]);
    cur.Right();
  }
  win.CursorOff();
  if (IsEsc(k)) {
    // The typed text may reach further than the old one: blank the rest.
    std::string shown = original;
    if (shown.size() < text.size()) shown.resize(text.size(), ' ');
    win.GotoXY(field.column + 1, field.row);
    win.WriteCp437(shown);
  } else {
    field.text = text;
  }
  return k;
}

Key EditCardinal(Ui& ui, WindowId window, FieldDef& field, uint16_t fieldIndex) {
  auto& win = ui.Win();
  win.SetCurrent(window);
  const int positions = std::clamp<int>(field.width, 1, kMaxWidth);
  std::string text = std::to_string(field.cardinal);
  if (static_cast<int>(text.size()) < positions)
    text.insert(0, static_cast<size_t>(positions) - text.size(), ' ');
  const std::string original = text;
  win.GotoXY(field.column + 1, field.row);
  win.WriteCp437(text);
  Cursor cur{positions - 1, -1, 0};
  win.CursorOn();
  Key k;
  for (;;) {
    k = NextNumberKey(ui, window, field, fieldIndex, cur);
    if (IsEnter(k) || IsEsc(k)) break;
    const size_t p = static_cast<size_t>(cur.pos);
    if (IsDigit(k.ch)) {
      text[p] = static_cast<char>(k.ch);
    } else if (k.ch == ' ' && (p == 0 || text[p - 1] == ' ')) {
      text[p] = ' ';
    } else {
      continue;
    }
    PutAt(ui, field, cur.pos, text[p]);
    cur.Right();
  }
  win.CursorOff();
  if (IsEnter(k) && text != original) {
    // Only a field full of digits is a number, and it must fit 16 bits.
    const bool digits = std::all_of(text.begin(), text.end(),
                                    [](char c) { return IsDigit(static_cast<uint8_t>(c)); });
    unsigned long v = 0;
    if (digits) {
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec == std::errc() && end == text.data() + text.size() && v <= 0xFFFFu)
        field.cardinal = static_cast<uint16_t>(v);
    }
  }
  return k;
}

Key EditReal(Ui& ui, WindowId window, FieldDef& field, uint16_t fieldIndex, bool signedReals) {
  auto& win = ui.Win();
  win.SetCurrent(window);
  const int decimals = ClampDecimals(field.decimals);
  const int n = ClampWidth(field.width) + 1;
  // A sign needs a position of its own besides the number.
  if (n < 2) signedReals = false;
  // A value without a text (NaN, infinity) is edited from the text of zero;
  // a value whose text does not fit is edited from its leftmost part. In both
  // cases Enter without a change keeps the value as it is.
  auto valueText = RealText(field.value, decimals);
  // A signed field gives the number one position less: the sign has its own.
  const auto numberText = signedReals ? RealText(std::fabs(field.value), decimals) : valueText;
  const int numberRoom = signedReals ? n - 1 : n;
  const bool exact = numberText.has_value() && static_cast<int>(numberText->size()) <= numberRoom;
  std::string text;
  if (signedReals) {
    const bool negative = field.value < 0.0;
    std::string body = RealFieldText(std::fabs(field.value), decimals, n - 2);
    if (!valueText) body = RealFieldText(0.0, decimals, n - 2);
    text = (negative ? "-" : " ") + body;
  } else {
    text = RealFieldText(valueText ? field.value : 0.0, decimals, n - 1);
  }
  text.resize(static_cast<size_t>(n), ' ');
  const std::string original = text;

  const int signPos = signedReals ? 1 : 0;  // first position of the number
  int point = -1;
  if (decimals > 0) {
    const size_t at = text.find('.', static_cast<size_t>(signPos));
    if (at != std::string::npos) point = static_cast<int>(at);
  }
  const int leftOfPointEnd = point >= 0 ? point : n;  // the zero rule applies below this

  Cursor cur{n - 1, point, signPos};
  while (cur.pos < n - 1 && text[static_cast<size_t>(cur.pos)] == ' ') ++cur.pos;
  if (text[static_cast<size_t>(cur.pos)] == ' ' || cur.pos == point) cur.pos = signPos;

  win.GotoXY(field.column + 1, field.row);
  win.WriteCp437(text);
  win.CursorOn();
  Key k;
  for (;;) {
    k = NextNumberKey(ui, window, field, fieldIndex, cur);
    if (IsEnter(k) || IsEsc(k)) break;
    const size_t p = static_cast<size_t>(cur.pos);
    if (signedReals && p == 0) {
      // The sign position takes a minus; any other key makes it positive.
      text[0] = k.ch == '-' ? '-' : ' ';
      PutAt(ui, field, 0, text[0]);
      cur.Right();
      continue;
    }
    if (!IsDigit(k.ch) && k.ch != ' ') continue;
    const bool leading = static_cast<int>(p) < leftOfPointEnd &&
                         std::all_of(text.begin() + signPos, text.begin() + static_cast<long>(p),
                                     [](char c) { return c == ' ' || c == '0'; });
    if (k.ch == ' ') {
      if (leading) text[p] = ' ';
    } else {
      text[p] = (k.ch == '0' && leading) ? ' ' : static_cast<char>(k.ch);
    }
    PutAt(ui, field, cur.pos, text[p]);
    cur.Right();
  }
  win.CursorOff();
  if (IsEnter(k) && (exact || text != original)) {
    if (auto v = ParseReal(text, signedReals)) field.value = *v;
  }
  return k;
}

bool RunDataWindow(Ui& ui, WindowId window, std::span<FieldDef> fields, bool displayOnly,
                   bool signedReals, platform::Key* endKey, const OtherKeys& otherKeys) {
  auto& win = ui.Win();
  const std::vector<FieldDef> backup(fields.begin(), fields.end());
  OutputGuard out(ui);
  win.Raise(window);
  win.SetCurrent(window);
  for (const FieldDef& f : fields) WriteValue(ui, f);

  const int count = static_cast<int>(fields.size());
  if (!displayOnly && count > 0) {
    int current = 0;
    for (;;) {
      const int start = current;
      FieldDef& f = fields[static_cast<size_t>(current)];
      ui.HighlightOn(window);
      WriteValue(ui, f, true);
      bool done = false;
      if (count == 1) {
        const Key k = RunEditor(ui, window, f, 0, signedReals);
        if (endKey != nullptr) *endKey = k;
        done = true;
      } else {
        win.GotoXY(f.column, f.row);
        win.CursorOn();
        const Key k = ui.ReadKeyRaw();
        win.CursorOff();
        if (IsEnter(k)) {
          if (endKey != nullptr) *endKey = k;
          done = true;
        } else if (IsEsc(k)) {
          std::copy(backup.begin(), backup.end(), fields.begin());
          if (endKey != nullptr) *endKey = k;
          done = true;
        } else if (k.Ordinary()) {
          if (otherKeys) {
            otherKeys(k, fields);
            win.SetCurrent(window);
            // A shorter text clears what it replaces.
            for (const FieldDef& other : fields) {
              if (other.kind == FieldKind::Text) {
                win.GotoXY(other.column + 1, other.row);
                win.ClearEol();
              }
              WriteValue(ui, other);
            }
          }
        } else {
          switch (k.scan) {
            case scan::Up:
              current = current == 0 ? count - 1 : current - 1;
              break;
            case scan::Down:
              current = current == count - 1 ? 0 : current + 1;
              break;
            case scan::Home:
              current = 0;
              break;
            case scan::End:
              current = count - 1;
              break;
            case scan::Right:
              RunEditor(ui, window, f, static_cast<uint16_t>(current), signedReals);
              current = current == count - 1 ? 0 : current + 1;
              break;
            case scan::F1:
              ui.CallItemHelp(static_cast<uint16_t>(current));
              win.SetCurrent(window);
              break;
            default:
              break;
          }
        }
      }
      ui.HighlightOff(window);
      if (count > 1) {
        const FieldDef& was = fields[static_cast<size_t>(start)];
        if (was.kind == FieldKind::Text) {
          win.GotoXY(was.column + 1, was.row);
          win.ClearEol();
        }
        WriteValue(ui, was);
      }
      if (done) break;
    }
  }

  bool changed = false;
  for (size_t i = 0; i < fields.size(); ++i)
    if (!fields[i].SameValue(backup[i])) changed = true;
  for (const FieldDef& f : fields) WriteValue(ui, f);
  return displayOnly ? false : changed;
}

void RunUntilAccepted(Ui& ui, WindowId window, FieldDef& field, bool signedReals,
                      const std::function<bool(const FieldDef&)>& accepted) {
  const FieldDef offered = field;
  const bool offeredAccepted = accepted(offered);
  for (;;) {
    Key end{};
    RunDataWindow(ui, window, std::span<FieldDef>(&field, 1), false, signedReals, &end);
    if (IsEsc(end) && offeredAccepted) {
      field = offered;
      RunDataWindow(ui, window, std::span<FieldDef>(&field, 1), true, signedReals);
      return;
    }
    if (accepted(field)) return;
  }
}

}  // namespace tui
