// pellanor export's JSON and CSV read back with a JSON library and a CSV
// reader: the design made by keys in the program shows the same component
// values in its values windows, and its response table the same numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>

#include "batch/args.h"
#include "pellanor/design_options.h"
#include "tests/pellanor/export_harness.h"
#include "tests/pellanor/program_harness.h"
#include "tests/support/csv.h"
#include "tui/data_window.h"

namespace pellanor_test {
namespace {

using OrderedJson = nlohmann::ordered_json;
using platform::keys::Left;
using platform::keys::Right;

// '>' and '<' stand for the arrow keys.
void TypeKeys(Session& s, const std::string& keys) {
  // Each character is one key press, and a '\r' in the string is passed on as it stands. So
  // "l>650\r" presses l, Right, 6, 5, 0 and Return, and a design's keys can't hold a literal '<'
  // or '>'.
  for (char c : keys) {
    if (c == '>')
      s.Push(Right);
    else if (c == '<')
      s.Push(Left);
    else
      s.Type(std::string(1, c));
  }
}

// Refers to the static vector inside Designs(), so nothing is copied.
// CsvResponsesAreTheResponseTable picks designs from it by position.
const std::vector<DesignCase>& kDesigns = Designs();

// Reads the same arguments that Export gets into a setup. The checks are EXPECTs with a default
// setup returned on failure, because ASSERT can't be used in a function that returns a value.
pellanor::CrossoverSetup SetupOf(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  const batch::ParseResult parsed = batch::ParseArgs(views, pellanor::ExportOptions());
  EXPECT_TRUE(parsed.args.has_value()) << parsed.error;
  if (!parsed.args) return {};
  const auto setup = pellanor::SetupFromArgs(*parsed.args);
  EXPECT_TRUE(std::holds_alternative<pellanor::CrossoverSetup>(setup));
  return std::holds_alternative<pellanor::CrossoverSetup>(setup)
             ? std::get<pellanor::CrossoverSetup>(setup)
             : pellanor::CrossoverSetup{};
}

void ExpectSameDesign(const pellanor::CrossoverSetup& a, const pellanor::CrossoverSetup& b) {
  EXPECT_EQ(a.Ways, b.Ways);
  EXPECT_EQ(a.FilterType, b.FilterType);
  EXPECT_EQ(a.Order, b.Order);
  EXPECT_EQ(a.Polarity, b.Polarity);
  EXPECT_EQ(a.Rw, b.Rw);
  EXPECT_EQ(a.Rt, b.Rt);
  // Only the fields that belong to this number of ways are compared; a difference in the other
  // branch's fields goes unreported.
  if (a.ThreeWay()) {
    EXPECT_EQ(a.BpType, b.BpType);
    EXPECT_EQ(a.fL, b.fL);
    EXPECT_EQ(a.fH, b.fH);
    EXPECT_EQ(a.Rm, b.Rm);
  } else {
    EXPECT_EQ(a.fX, b.fX);
    EXPECT_EQ(a.Peak, b.Peak);
  }
}

// One value as a values window shows it.
struct Shown {
  // The number stays text so that ExpectShown can count the decimals on the screen.
  std::string name, number, unit;
};

// Every "name = number unit" and "name: number unit" of a window's lines.
std::vector<Shown> ShownIn(const std::string& text) {
  // The name starts with a capital and stops at the first " =" or ":"; the number must have a
  // decimal point and one space before its unit. "L1 = 0.45 mH" gives L1, 0.45 and mH. µF and Ω
  // are whole alternatives, not a character class, because each takes several bytes.
  static const std::regex kValue(
      R"(([A-Z][A-Za-z0-9 ]*?)(?: =|:) *(-?[0-9]+\.[0-9]+) (mH|µF|Ω|dB))");
  std::vector<Shown> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kValue);
       it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1];
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    out.push_back({name, (*it)[2], (*it)[3]});
  }
  return out;
}

std::string WindowText(const Session& s, int col, int width, int rows) {
  std::string text;
  // The newline after each row keeps a match from running on into the next row, since the pattern
  // accepts only spaces between its parts.
  for (int r = 0; r < rows; ++r) text += s.Span(col, 17 + r, width) + "\n";
  return text;
}

// The JSON's values of one window against what the window shows.
void ExpectShown(const OrderedJson& section, const std::vector<Shown>& shown) {
  // Must be an ASSERT: the loop below indexes shown by the section's count.
  ASSERT_EQ(section.size(), shown.size()) << section.dump();
  size_t i = 0;
  // Ordered JSON keeps the export's order, so entries are paired by position and the window must
  // list its values in that same order.
  for (const auto& [name, v] : section.items()) {
    SCOPED_TRACE(name);
    const Shown& s = shown[i++];
    EXPECT_EQ(name, s.name);
    const std::string unit = v["unit"];
    EXPECT_EQ(unit == "uF" ? "µF" : unit == "ohm" ? "Ω" : unit, s.unit);
    // For "12.34" this is 5 - 2 - 1 = 2. The point is there because the pattern in ShownIn
    // requires it.
    const size_t decimals = s.number.size() - s.number.find('.') - 1;
    // The exported value is rounded to the decimals on the screen, so it may carry more digits
    // than the window has room for.
    EXPECT_EQ(tui::RealText(v["value"].get<double>(), static_cast<int>(decimals)), s.number);
  }
}

TEST(ExportFormats, JsonValuesAreTheValuesWindows) {
  for (const DesignCase& c : kDesigns) {
    SCOPED_TRACE(c.name);
    const SubcommandRun r = Export(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const OrderedJson j = OrderedJson::parse(r.out);
    const pellanor::CrossoverSetup setup = SetupOf(c.args);
    const bool three = setup.ThreeWay();

    Session s;
    // The title box takes this key; the design's keys start at the main menu.
    s.Type(" ");
    TypeKeys(s, c.keys);
    s.Then([&] {
      ExpectSameDesign(s.Current(), setup);
      {
        SCOPED_TRACE("Lowpass");
        // The three windows lie side by side in columns 2-20, 23-56 and 59-77, so each span holds
        // the values of one window only.
        ExpectShown(j["values"]["Lowpass"], ShownIn(WindowText(s, 2, 19, 4)));
      }
      {
        SCOPED_TRACE("Highpass");
        ExpectShown(j["values"]["Highpass"], ShownIn(WindowText(s, 59, 19, 4)));
      }
      // Checked both ways: a two-way export must not have the section at all.
      EXPECT_EQ(j["values"].contains("Bandpass"), three);
      if (three) {
        SCOPED_TRACE("Bandpass");
        ExpectShown(j["values"]["Bandpass"], ShownIn(WindowText(s, 23, 34, 5)));
        EXPECT_NE(s.Span(22, 16, 36).find(j["design"]["bandpass"].get<std::string>()),
                  std::string::npos);
      }
    });
    s.Run();

    const OrderedJson& d = j["design"];
    EXPECT_EQ(d["ways"], three ? 3 : 2);
    EXPECT_EQ(d["order"], setup.N());
    EXPECT_EQ(d["polarity"], setup.Polarity == pellanor::kReverse ? "Reverse" : "Observe");
    // Compared exactly, so the export has to write enough digits for the same number to be read
    // back.
    EXPECT_EQ(d["Rw"]["value"], setup.Rw);
    EXPECT_EQ(d["Rt"]["value"], setup.Rt);
    if (three) {
      EXPECT_EQ(d["fL"]["value"], setup.fL);
      EXPECT_EQ(d["fH"]["value"], setup.fH);
      EXPECT_EQ(d["Rm"]["value"], setup.Rm);
    } else {
      EXPECT_EQ(d["fX"]["value"], setup.fX);
    }
  }
}

// The Response menu's items in the table display with the quantity each
// lists; the band items only in three-way designs.
struct TableItem {
  char key;
  // Also the place in the CSV: column 0 is the frequency, so a quantity's column is its number
  // plus one.
  int quantity;
  bool band;
};
constexpr TableItem kTableItems[] = {
    {'m', pellanor::kCombinedMag, false},   {'p', pellanor::kCombinedPhase, false},
    {'w', pellanor::kCombinedPower, false}, {'i', pellanor::kInputImpedance, false},
    {'l', pellanor::kLowMag, false},        {'a', pellanor::kLowPhase, false},
    {'b', pellanor::kBandMag, true},        {'s', pellanor::kBandPhase, true},
    {'h', pellanor::kHighMag, false},       {'e', pellanor::kHighPhase, false},
};

TEST(ExportFormats, CsvResponsesAreTheResponseTable) {
  // Two two-way and two three-way designs, which between them have the four orders. They are
  // chosen by position, so inserting a design earlier in Designs() changes which ones run here.
  for (const DesignCase& c : {kDesigns[0], kDesigns[1], kDesigns[6], kDesigns[9]}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.push_back("--format=csv");
    const SubcommandRun r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = testing_support::ReadCsv(r.out);
    ASSERT_TRUE(rows.has_value());
    // The header and the 65 points exported when no --points is given.
    ASSERT_EQ(rows->size(), 66u);
    const auto& header = (*rows)[0];
    ASSERT_EQ(header.size(), 11u);
    EXPECT_EQ(header[0], "frequency (Hz)");
    for (int q = 0; q < pellanor::kQuantityCount; ++q) {
      const auto& n = pellanor::ResponseNames()[q];
      EXPECT_EQ(header[q + 1], std::string(n.name) + " (" + std::string(n.unit) + ")");
    }
    // The table keeps its numbers as 32-bit reals.
    auto cell = [&](int point, int column) {
      const auto v = testing_support::CsvNumber((*rows)[point + 1][column]);
      EXPECT_TRUE(v.has_value());
      // An unreadable cell has already failed above; NAN lets the comparison go on without a
      // value.
      return static_cast<float>(v.value_or(NAN));
    };
    const bool three = SetupOf(c.args).ThreeWay();

    // MDA is a text-only adapter, so the responses can be read from the screen as characters.
    Session s(platform::AdapterKind::MDA);
    s.Type(" ");
    TypeKeys(s, c.keys);
    s.Type("r");
    for (const TableItem& item : kTableItems) {
      if (item.band && !three) continue;
      // item is copied so that the callback doesn't depend on this pass of the loop; what it
      // captures by reference lives until Run returns.
      s.Type(std::string(1, item.key)).Then([&, item] {
        SCOPED_TRACE(std::string("item ") + item.key);
        for (int p = 0; p < 65; ++p) {
          // The table runs down 22 rows from row 3, then on to the next block, 28 columns to the
          // right. Point 50 is in row 3 + 6 = 9 of block 2: its frequency starts at column 56 and
          // its value at 67.
          const int row = 3 + p % 22, entry = p / 22;
          EXPECT_EQ(s.Span(entry * 28, row, 7), tui::RealFieldText(cell(p, 0), 0, 6)) << p;
          EXPECT_EQ(s.Span(entry * 28 + 11, row, 9),
                    tui::RealFieldText(cell(p, item.quantity + 1), 4, 8))
              << p;
        }
      });
      // Pressed between items so that the next letter is taken by the menu again.
      s.Type(" ");
    }
    s.Run();
  }
}

TEST(ExportFormats, JsonResponsesAreTheCsvColumns) {
  for (const DesignCase& c : kDesigns) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--points=7", "--from=35", "--to=17000"});
    const OrderedJson j = OrderedJson::parse(Export(args).out);
    // Added only after the first export, which gives JSON because no format is named.
    args.push_back("--format=csv");
    const auto rows = testing_support::ReadCsv(Export(args).out);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 8u);
    ASSERT_EQ(j["frequencies"].size(), 7u);
    EXPECT_EQ(j["frequencies"][0], 35.0);
    // The last frequency is allowed a rounding error, while the first must be exactly the one
    // asked for.
    EXPECT_NEAR(j["frequencies"][6].get<double>(), 17000.0, 1e-9);
    const OrderedJson& responses = j["responses"];
    ASSERT_EQ(responses.size(), 10u);
    for (size_t k = 0; k < 7; ++k) {
      // An unreadable cell gives an empty optional, which equals no number and so fails here too.
      EXPECT_EQ(testing_support::CsvNumber((*rows)[k + 1][0]), j["frequencies"][k].get<double>());
      int column = 1;
      // Walking the curves in the order written while counting columns also checks that both
      // formats list the responses in the same order.
      for (const auto& [name, curve] : responses.items()) {
        SCOPED_TRACE(name);
        EXPECT_EQ((*rows)[0][column], name + " (" + curve["unit"].get<std::string>() + ")");
        EXPECT_EQ(testing_support::CsvNumber((*rows)[k + 1][column]),
                  curve["values"][k].get<double>());
        ++column;
      }
    }
  }
}

}  // namespace
}  // namespace pellanor_test
