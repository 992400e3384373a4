/*
 * Writes reals, driver IDs and strings as the text a design file holds, and reads them back. A
 * real goes out through DesignNumber and comes in through DesignValue with the same bits, NaN
 * payloads included. An ID has two forms: readable UTF-8, which stops at the first NUL, and hex,
 * which keeps its bytes exactly. Acceptance tests a number against a field's range or codes and
 * words the same rule for a refusal. ParseDesignText turns the JSON errors it meets into a failure
 * line.
 */
#include "box/design_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace box {

namespace {

constexpr uint64_t kUsualNaN = std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN());

// Leading zeros stay, so the text is 18 characters for any value, the length DesignValue tests
// for: 1 gives 0x0000000000000001.
std::string Hex64(uint64_t bits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s = "0x";
  for (int shift = 60; shift >= 0; shift -= 4) s += kDigits[(bits >> shift) & 0xF];
  return s;
}

std::optional<uint64_t> ReadHex(std::string_view digits) {
  uint64_t v = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
  // from_chars stops at the first character that is no hex digit, so the end pointer is checked
  // too, or 12zz would read as 0x12.
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  return v;
}

// The shortest text of a finite real, JSON's way: "-0.0" keeps the sign of
// a negative zero, which "-0" (an integer to a JSON reader) would lose.
std::string FiniteText(double v) {
  if (v == 0.0 && std::signbit(v)) return "-0.0";
  char buf[64];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

}  // namespace

std::string DesignNumber(double v) {
  if (std::isnan(v)) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    return bits == kUsualNaN ? "\"nan\"" : "\"" + Hex64(bits) + "\"";
  }
  if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
  return FiniteText(v);
}

std::optional<std::string> ShortestGiving(double near, const std::function<bool(double)>& gives) {
  if (!std::isfinite(near)) return std::nullopt;
  // At 17 digits the rounding is `near` itself.
  for (int digits = 1; digits <= 17; ++digits) {
    // Each pass tries one digit more: for 12.34 the candidates are 10, 12, 12.3 and 12.34.
    char buf[64];
    const auto [ptr, ec] =
        std::to_chars(buf, buf + sizeof buf, near, std::chars_format::general, digits);
    if (ec != std::errc()) continue;
    double v = 0.0;
    // The candidate is read back so that gives judges the rounded number, and FiniteText then
    // writes it afresh: 12 at one digit is 1e+01 here but 10 in the result.
    std::from_chars(buf, ptr, v);
    if (gives(v)) return FiniteText(v);
  }
  return std::nullopt;
}

std::optional<double> DesignValue(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_null()) return std::numeric_limits<double>::quiet_NaN();
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  if (s == "inf") return std::numeric_limits<double>::infinity();
  if (s == "-inf") return -std::numeric_limits<double>::infinity();
  if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (s.size() == 18 && s.starts_with("0x")) {
    if (const auto bits = ReadHex(std::string_view(s).substr(2)))
      return std::bit_cast<double>(*bits);
  }
  return std::nullopt;
}

// Text beyond ASCII stays as UTF-8, and bytes that are no UTF-8 become the replacement character,
// where dump would otherwise throw.
std::string JsonString(std::string_view utf8) {
  return nlohmann::json(std::string(utf8))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string IdText(const DriverId& id) {
  std::string text;
  for (char c : id) {
    // Bytes after the NUL are lost here; WriteDesign notices that by turning the text back into an
    // ID, and then adds the hex form.
    if (c == '\0') break;
    text += platform::Cp437ToUtf8(static_cast<uint8_t>(c));
  }
  return text;
}

std::string IdHex(const DriverId& id) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  for (char c : id) {
    const auto b = static_cast<uint8_t>(c);
    s += kDigits[b >> 4];
    s += kDigits[b & 0xF];
  }
  return s;
}

std::optional<DriverId> IdFromHex(std::string_view hex) {
  if (hex.size() != 2 * core::kDriverIdBytes) return std::nullopt;
  DriverId id{};
  for (size_t i = 0; i < id.size(); ++i) {
    uint8_t b = 0;
    const char* from = hex.data() + 2 * i;
    const auto [ptr, ec] = std::from_chars(from, from + 2, b, 16);
    if (ec != std::errc() || ptr != from + 2) return std::nullopt;
    id[i] = static_cast<char>(b);
  }
  return id;
}

std::optional<DriverId> IdFromText(std::string_view utf8, std::string& why) {
  why = "at most " + std::to_string(core::kDriverIdMaxText) +
        " characters the driver window shows (the PC's character set, no control characters)";
  // Zeroed first, so a short text is padded with NULs and an empty one gives an ID of NULs alone.
  DriverId id{};
  size_t n = 0;
  for (size_t at = 0; at < utf8.size();) {
    const std::optional<platform::Utf8Char> c = platform::DecodeUtf8(utf8, at);
    // The limit is tested before a character is stored: the twelfth still goes in, a thirteenth
    // refuses the whole text.
    if (!c || n == core::kDriverIdMaxText) return std::nullopt;
    const std::optional<uint8_t> b =
        c->cp < 0x20 || c->cp == 0x7f ? std::nullopt : platform::UnicodeToCp437(c->cp);
    if (!b || *b < 0x20) return std::nullopt;
    id[n++] = static_cast<char>(*b);
    at += c->size;
  }
  return id;
}

bool Acceptance::Accepts(double v) const {
  // Written as a negated test so that a NaN, for which both comparisons are false, is refused.
  if (!(v >= min && v <= max)) return false;
  if (kind == FieldKind::Real && !chosen) return true;
  if (std::floor(v) != v) return false;
  // Bit c of codes allows the value c: codes 6 takes 1 and 2. The test against 32 comes before the
  // shift, which is undefined from 32 up.
  return codes == 0 || (v < 32 && ((codes >> static_cast<unsigned>(v)) & 1u) != 0);
}

std::string Acceptance::Text() const {
  if (codes != 0) {
    std::string list;
    std::vector<int> all;
    for (int c = 0; c < 32; ++c)
      if ((codes >> c) & 1u) all.push_back(c);
    for (size_t i = 0; i < all.size(); ++i) {
      if (i > 0) list += i + 1 == all.size() ? " or " : ", ";
      list += std::to_string(all[i]);
    }
    return list + " (" + std::string(meaning) + ")";
  }
  const std::string range = FiniteText(min) + " to " + FiniteText(max);
  if (chosen) return "a whole number from " + range + " (" + std::string(meaning) + ")";
  if (kind != FieldKind::Real) return "a whole number from " + range;
  return "a number from " + range;
}

namespace {

// The line and column of byte `at` of `text`, both from 1.
std::string PlaceOf(std::string_view text, size_t at) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

DesignJson ParseDesignText(std::string_view text, std::string_view name) {
  DesignJson d;
  // What an export holds beyond its inputs is dropped as it is read: its
  // curves can be most of a large file.
  const nlohmann::json::parser_callback_t drop = [](int, nlohmann::json::parse_event_t event,
                                                    nlohmann::json& parsed) {
    // False for a key makes the parser drop it with its value, at whatever depth it stands.
    return !(event == nlohmann::json::parse_event_t::key && parsed.is_string() &&
             (parsed == "curves" || parsed == "frequencies"));
  };
  try {
    d.json = nlohmann::json::parse(text.begin(), text.end(), drop);
  } catch (const nlohmann::json::parse_error& e) {
    // Its message after the place, without what was read last.
    std::string what = e.what();
    const size_t colon = what.find(": ", what.find("column"));
    what = colon == std::string::npos ? std::string() : what.substr(colon + 2);
    what = what.substr(0, what.find(" - "));
    // The parser counts bytes from 1 and PlaceOf from 0; a byte of 0 is not lowered, as it would
    // wrap round.
    d.failure = std::string(name) + " is not JSON: " + PlaceOf(text, e.byte == 0 ? 0 : e.byte - 1) +
                (what.empty() ? "" : ": " + what);
    return d;
  } catch (const nlohmann::json::exception&) {
    // A number beyond any real (1e400).
    d.failure = std::string(name) + " is not JSON: it holds a number beyond the largest real";
    return d;
  }
  if (!d.json.is_object()) d.failure = std::string(name) + " is not a design: it is not an object";
  return d;
}

bool IsJson(std::string_view text) {
  try {
    return nlohmann::json::accept(text.begin(), text.end());
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

bool LooksLikeJson(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

}  // namespace box
