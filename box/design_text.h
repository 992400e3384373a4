// The pieces of a design file's text that do not depend on a program's
// record: how a real is written so that it reads back to the same bits, how
// a value is read (a number, null, or one of the texts the writer uses for
// what JSON has no number for), the driver's ID as text or as its exact
// bytes, what a field accepts, and the parse of the whole text.
#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "box/field_table.h"

namespace box {

// A real as a design writes it: the shortest number that reads back to it
// ("-0.0" for a negative zero), the strings "inf" and "-inf", "nan" for the
// usual quiet NaN and "0x" with the 16 hex digits of the bits for any other.
std::string DesignNumber(double v);

// The shortest of `near`'s decimal roundings (1 to 17 significant digits)
// that `gives` accepts, as DesignNumber writes it; nothing when none does.
std::optional<std::string> ShortestGiving(double near, const std::function<bool(double)>& gives);

// A value of a design: a JSON number, null (not a number), or one of the
// strings DesignNumber writes. Nothing for anything else.
std::optional<double> DesignValue(const nlohmann::json& v);

// A JSON string of UTF-8 text.
std::string JsonString(std::string_view utf8);

// The ID's text: its bytes up to the first NUL, each as the UTF-8 of its
// glyph in the PC's character set.
std::string IdText(const DriverId& id);
// The ID's 15 bytes as 30 hex digits, and back (nothing for other text).
std::string IdHex(const DriverId& id);
std::optional<DriverId> IdFromHex(std::string_view hex);
// The ID of a text as the driver window takes it (at most 12 characters,
// each a printable one of the PC's character set), NUL-padded; nothing, with
// what it accepts in `why`, for another text.
std::optional<DriverId> IdFromText(std::string_view utf8, std::string& why);

// What a field of this kind and range accepts ("a number from 0 to
// 9999.99"), and whether `v` is such a value. `meaning` says what a code
// chosen in a menu stands for.
struct Acceptance {
  FieldKind kind = FieldKind::Real;
  bool chosen = false;  // a code chosen in a menu
  double min = 0.0, max = 0.0;
  uint32_t codes = 0;
  std::string_view meaning;

  bool Accepts(double v) const;
  std::string Text() const;
};

// A design's JSON, or the line saying why the text is not one (naming the
// file `name`). The curves and frequencies an export holds are dropped as
// they are read.
struct DesignJson {
  nlohmann::json json;
  std::string failure;
};
DesignJson ParseDesignText(std::string_view text, std::string_view name);

// True when the text is JSON.
bool IsJson(std::string_view text);

// True when the text looks like JSON (its first character that is not a
// blank opens an object or an array): a session file never does.
bool LooksLikeJson(std::string_view text);

}  // namespace box
