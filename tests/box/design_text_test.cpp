// The pieces of a design's text: every real written so that a JSON reader
// gives back its bits (NaN payloads, infinities and a negative zero
// included), the shortest value that a field's rule stores as wanted, the
// ID as the driver window takes it and as its exact bytes, what a field
// accepts, and the parse of a design's text.
#include "box/design_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/driver.h"

namespace {

using box::DesignNumber;
using box::DesignValue;

// Each real is checked twice: its text against the exact spelling, then by a trip through the JSON
// parser and DesignValue that has to return the same 64 bits. JSON has no literal for infinity or
// NaN, so DesignNumber writes those as quoted strings.
TEST(DesignText, EveryRealReadsBackToItsBits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double v;
    std::string text;  // as written
  };
  // Whole numbers carry no decimal point, except the negative zero: the parser reads a bare -0 as
  // the integer 0, and the sign would be lost. A NaN that differs from the usual one in its sign
  // or payload is spelled as 16 hex digits.
  const Case cases[] = {
      {"a whole number", 20.0, "20"},
      {"a decimal", 20.01, "20.01"},
      {"the product of a factor", 0.0283 * 1000.0, "28.299999999999997"},
      {"zero", 0.0, "0"},
      {"a negative zero", -0.0, "-0.0"},
      {"the smallest subnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
      {"the largest real", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {"a large whole number", 1e21, "1e+21"},
      {"beyond 2^64", 123456789012345680000.0, "123456789012345683968"},
      {"a negative", -5.0, "-5"},
      {"infinity", inf, "\"inf\""},
      {"minus infinity", -inf, "\"-inf\""},
      {"the usual NaN", std::numeric_limits<double>::quiet_NaN(), "\"nan\""},
      {"a NaN with a payload", std::bit_cast<double>(uint64_t{0x7ff8000000000001}),
       "\"0x7ff8000000000001\""},
      {"a negative NaN", std::bit_cast<double>(uint64_t{0xfff8000000000000}),
       "\"0xfff8000000000000\""},
      {"a signalling NaN", std::bit_cast<double>(uint64_t{0x7ff0000000000001}),
       "\"0x7ff0000000000001\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = DesignNumber(c.v);
    EXPECT_EQ(text, c.text);
    // As a value in a JSON text, parsed.
    const nlohmann::json j = nlohmann::json::parse("{\"value\": " + text + "}");
    const std::optional<double> back = DesignValue(j["value"]);
    ASSERT_TRUE(back);
    // Bits are compared because == would call -0.0 equal to 0.0 and no NaN equal to itself.
    EXPECT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(c.v));
  }
}

TEST(DesignText, ValuesThatAreNotNumbers) {
  EXPECT_TRUE(std::isnan(*DesignValue(nlohmann::json(nullptr))));  // an export's "not a number"
  EXPECT_EQ(*DesignValue(nlohmann::json(7)), 7.0);
  // Some are near misses: "0x123" has too few digits, sixteen z's have the right length but are
  // not hex, and "Inf" fails where "inf" is taken, so capitals count.
  for (const char* text : {"\"abc\"", "\"0x123\"", "\"0xzzzzzzzzzzzzzzzz\"", "true", "[1]",
                           "{\"value\": 1}", "\"Inf\"", "\"\""}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DesignValue(nlohmann::json::parse(text)));
  }
}

// The value written for a stored one is the shortest that the field stores
// as it: 59.1 for 0.591 m shown in cm, though 0.591 × 100 is
// 59.099999999999994.
TEST(DesignText, ShortestValueTheRuleStoresAsWanted) {
  const double stored = 0.591;
  const auto cm = [&](double v) { return v / 100.0 == stored; };
  ASSERT_EQ(stored * 100.0, 59.099999999999994);
  EXPECT_EQ(box::ShortestGiving(stored * 100.0, cm), "59.1");
  // 0.0283 × 1000 is 28.299999999999997, and 28.3 / 1000 is not 0.0283.
  const auto litres = [](double v) { return v / 1000.0 == 0.0283; };
  // The predicate turns down 28.3, so the result needs all 17 digits of the product.
  EXPECT_EQ(box::ShortestGiving(0.0283 * 1000.0, litres), "28.299999999999997");
  EXPECT_EQ(box::ShortestGiving(40.0, [](double v) { return v == 40.0; }), "40");
  // No number gives it: nothing.
  EXPECT_FALSE(box::ShortestGiving(1.0, [](double) { return false; }));
  EXPECT_FALSE(box::ShortestGiving(std::nan(""), [](double) { return true; }));
}

// IdFromText turns UTF-8 into the one-byte characters of the PC's set, and IdText must bring the
// same text back. A refusal gives an empty optional and puts the reason in why.
TEST(DesignText, IdAsTheDriverWindowTakesIt) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> bytes;  // nothing: refused
  };
  // The ü is two bytes in UTF-8 and the single byte 0x81 in the ID. The smiling face has a PC
  // glyph too, but at a control code, and is refused like the newline.
  const Case cases[] = {
      {"a name", "Woofer 8", "Woofer 8"},
      {"none", "", ""},
      {"twelve characters", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"thirteen", "ABCDEFGHIJKLM", std::nullopt},
      {"a character of the PC's set", "M\xc3\xbcller", "M\x81ller"},
      {"the glyph of a control byte", "\xe2\x98\xba", std::nullopt},
      {"a control character", "a\nb", std::nullopt},
      {"no PC character", "\xe2\x82\xac", std::nullopt},
      {"not UTF-8", "\xff", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const std::optional<box::DriverId> id = box::IdFromText(c.text, why);
    ASSERT_EQ(id.has_value(), c.bytes.has_value());
    if (!id) {
      EXPECT_NE(why.find("at most 12 characters"), std::string::npos) << why;
      continue;
    }
    box::DriverId want{};
    std::copy(c.bytes->begin(), c.bytes->end(), want.begin());
    EXPECT_EQ(*id, want);
    EXPECT_EQ(box::IdText(*id), c.text);
  }
}

TEST(DesignText, IdBytesAfterItsEndKeptAsHex) {
  box::DriverId id{};
  // The length 15 is given because the bytes hold zeros, at which a plain C string would end.
  const std::string bytes("Wf\0\x01\xff junk\0\0\0\0\x7f", 15);
  std::copy(bytes.begin(), bytes.end(), id.begin());
  EXPECT_EQ(box::IdText(id), "Wf");
  const std::string hex = box::IdHex(id);
  EXPECT_EQ(hex,
            "5766"
            "0001ff206a756e6b"
            "00000000"
            "7f");
  EXPECT_EQ(box::IdFromHex(hex), id);
  // Cut by one byte, the hex has 28 digits and is refused; with zz in front the length is right
  // again but the digits are not.
  EXPECT_FALSE(box::IdFromHex(hex.substr(2)));
  EXPECT_FALSE(box::IdFromHex("zz" + hex.substr(2)));
}

TEST(DesignText, WhatAFieldAccepts) {
  using box::FieldKind;
  struct Case {
    const char* name;
    box::Acceptance a;
    std::string text;
    std::vector<double> accepted, refused;
  };
  // Without a list of codes a field is described by its range, both ends included. With one, bit n
  // set means that n is allowed: 0b10111 has bits 0, 1, 2 and 4, so 3 is refused although it lies
  // between min and max.
  const Case cases[] = {
      {"a real",
       {.kind = FieldKind::Real, .min = 0.0, .max = 9999.99, .meaning = ""},
       "a number from 0 to 9999.99",
       {0.0, 9999.99, 20.015},
       {-0.01, 10000.0, std::nan(""), std::numeric_limits<double>::infinity()}},
      {"a cardinal field",
       {.kind = FieldKind::Word, .min = 0.0, .max = 3.0, .meaning = ""},
       "a whole number from 0 to 3",
       {0.0, 3.0},
       {1.5, 4.0, -1.0}},
      {"a code of a menu",
       {.kind = FieldKind::Byte, .chosen = true, .min = 0, .max = 2, .meaning = "0 PR, 1 vented"},
       "a whole number from 0 to 2 (0 PR, 1 vented)",
       {0.0, 2.0},
       {0.5, 3.0}},
      {"some codes",
       {.kind = FieldKind::Byte,
        .chosen = true,
        .min = 0,
        .max = 4,
        .codes = 0b10111,
        .meaning = "4 none"},
       "0, 1, 2 or 4 (4 none)",
       {0.0, 1.0, 2.0, 4.0},
       {3.0, 5.0, 2.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.Text(), c.text);
    for (double v : c.accepted) EXPECT_TRUE(c.a.Accepts(v)) << v;
    for (double v : c.refused) EXPECT_FALSE(c.a.Accepts(v)) << v;
  }
}

TEST(DesignText, TextThatIsNotADesign) {
  struct Case {
    const char* name;
    std::string text;
    std::string failure;  // empty: a design's JSON
  };
  // Columns count from 1: in the second case two blanks, the nine characters of the quoted name, a
  // colon, a blank and the bracket put the stray comma at column 15. A text cut short is reported
  // one past its end, hence 14 for 13 characters.
  const Case cases[] = {
      {"an object", "{\"systems\": []}", ""},
      {"not JSON", "{\n  \"systems\": [,]\n}", "box.json is not JSON: line 2, column 15"},
      {"cut short", "{\"systems\": [", "box.json is not JSON: line 1, column 14"},
      {"empty", "", "box.json is not JSON: line 1, column 1"},
      {"an array", "[1, 2]", "box.json is not a design: it is not an object"},
      {"deeply nested", std::string(100000, '['), "box.json is not JSON"},
      {"a number beyond any real", "{\"systems\": [1e400]}",
       "box.json is not JSON: it holds a number beyond the largest real"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const box::DesignJson d = box::ParseDesignText(c.text, "box.json");
    if (c.failure.empty()) {
      EXPECT_EQ(d.failure, "");
    } else {
      // A backward search from position 0 can match only at the start, so a case may give just the
      // beginning of the message.
      EXPECT_EQ(d.failure.rfind(c.failure, 0), 0u) << d.failure;
    }
  }
  // An export's curves and frequencies are dropped as they are read.
  const box::DesignJson e = box::ParseDesignText(
      R"({"frequencies": [10, 20], "systems": [{"system": "A", "curves": {"SPL": {}}}]})", "e");
  // The test must stop here on a failure: e is const, and indexing a const JSON object by a key it
  // lacks is undefined.
  ASSERT_EQ(e.failure, "");
  EXPECT_FALSE(e.json.contains("frequencies"));
  EXPECT_FALSE(e.json["systems"][0].contains("curves"));
  EXPECT_EQ(e.json["systems"][0]["system"], "A");
}

}  // namespace
