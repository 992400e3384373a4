// Data windows: fields at fixed places in an opened window, a highlight moved
// from field to field, in-place entry by overtyping, Enter keeps, Esc
// restores. Also the real-number writer every window uses.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/key.h"
#include "tui/ui.h"

namespace tui {

enum class FieldKind : uint8_t { Text = 0, Real = 1, Cardinal = 2 };

inline constexpr uint16_t kMaxTextLength = 40;

// One field; an array of them describes a window and holds its values while
// it runs. Only the members of the field's kind are used.
struct FieldDef {
  uint16_t column = 1;  // the value is written from column + 1; the cursor waits at column
  uint16_t row = 1;
  FieldKind kind = FieldKind::Real;
  // Text: number of editable characters and the value (code page 437 bytes).
  uint16_t maxLength = 0;
  std::string text;
  // Real: digits after the point; the field shows width + 1 characters.
  // Cardinal: the number of digits shown.
  uint16_t decimals = 0;
  uint16_t width = 0;
  double value = 0.0;     // real
  uint16_t cardinal = 0;  // cardinal

  static FieldDef Text(uint16_t column, uint16_t row, uint16_t maxLength) {
    FieldDef f;
    f.column = column, f.row = row, f.kind = FieldKind::Text, f.maxLength = maxLength;
    return f;
  }
  static FieldDef Real(uint16_t column, uint16_t row, uint16_t decimals, uint16_t width) {
    FieldDef f;
    f.column = column, f.row = row, f.kind = FieldKind::Real, f.decimals = decimals,
    f.width = width;
    return f;
  }
  static FieldDef Cardinal(uint16_t column, uint16_t row, uint16_t width) {
    FieldDef f;
    f.column = column, f.row = row, f.kind = FieldKind::Cardinal, f.width = width;
    return f;
  }
  // Same kind and same value (a NaN counts as the same as a NaN).
  bool SameValue(const FieldDef& other) const;
};

// The fixed-point text of a value (rounded to nearest), or nothing for NaN
// and infinities.
std::optional<std::string> RealText(double value, int decimals);
// The text WriteReal puts on screen: width + 1 characters, right-aligned,
// cut to its leftmost width + 1 characters; blanks when the value has no text.
std::string RealFieldText(double value, int decimals, int width);
// Writes RealFieldText at the cursor of the current window.
void WriteReal(Ui& ui, double value, int decimals, int width);

// An opened window and the fields it shows. The window's labels are the
// program's; the data window writes only the values.
struct DataWindow {
  WindowId window = platform::kNoWindow;
  std::span<FieldDef> fields;
};

// A caller's handler of the ordinary keys a multi-field window does not use
// itself (every character but Enter and Esc, outside a field's editor). It
// may change the fields; the window then shows their values again.
using OtherKeys = std::function<void(platform::Key key, std::span<FieldDef> fields)>;

// Runs the data window on `fields`; true when some field's value changed.
// `endKey`, when given, receives the key that closed the window (Enter or Esc).
bool RunDataWindow(Ui& ui, WindowId window, std::span<FieldDef> fields, bool displayOnly,
                   bool signedReals, platform::Key* endKey = nullptr,
                   const OtherKeys& otherKeys = {});
inline bool RunDataWindow(Ui& ui, const DataWindow& dw, bool displayOnly, bool signedReals) {
  return RunDataWindow(ui, dw.window, dw.fields, displayOnly, signedReals);
}

// A one-field window run again until `accepted` holds for its value (a
// refused value stays in the field for the next try). Esc gives back the
// value the window first offered when that one is accepted, so Esc always
// leads out of it.
void RunUntilAccepted(Ui& ui, WindowId window, FieldDef& field, bool signedReals,
                      const std::function<bool(const FieldDef&)>& accepted);

// The field editors; each returns the key that ended it (Enter or Esc).
platform::Key EditText(Ui& ui, WindowId window, FieldDef& field, const std::bitset<256>& allowed);
platform::Key EditReal(Ui& ui, WindowId window, FieldDef& field, uint16_t fieldIndex,
                       bool signedReals);
platform::Key EditCardinal(Ui& ui, WindowId window, FieldDef& field, uint16_t fieldIndex);

// The characters a text field accepts: 32 to 126.
std::bitset<256> PrintableChars();

}  // namespace tui
