// The help topic tables and the information pages: each topic has the width
// its table gives and every line is padded to it, every window stays on the
// screen, and every page is 20 lines of at most 60 characters under centred
// headings.
#include "selvaran/help_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selvaran/program.h"

namespace {

// Counts characters, not bytes, of UTF-8 text: a continuation byte has the bits 10xxxxxx and is
// skipped, so the two bytes C3 A9 count once. Widths on the screen need this count wherever a line
// holds a character outside ASCII.
size_t Chars(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

TEST(SelvaranHelpTexts, EveryTopicHasItsWidthAndFitsTheScreen) {
  struct Table {
    const char* name;
    std::span<const tui::Topic> topics;
    std::vector<int> widths;
  };
  const Table tables[] = {
      // The Driver item's topic names the window's library keys too.
      {"main",
       selvaran::Program::kMainMenu.Topics(),
       {48, 39, 44, 48, 46, 49, 52, 45, 51, 46, 44, 44, 37, 32, 39, 22}},
      {"misC", selvaran::MiscMenuTopics(), {36, 28, 48}},
      {"rear type", selvaran::RearTypeTopics(), {44, 47, 45}},
      {"front type", selvaran::FrontTypeTopics(), {44, 44, 38, 49}},
      {"passive", selvaran::PassiveMenuTopics(), {18, 47, 47, 47, 47}},
      {"losses", selvaran::RearLossesTopics(false), {49, 50, 48}},
      {"closed losses", selvaran::RearLossesTopics(true), {47, 50}},
      {"rear Pr", selvaran::RearBoxTopics(0), {46, 43, 44, 40}},
      {"rear Vented", selvaran::RearBoxTopics(1), {46, 41, 35}},
      {"rear Closed", selvaran::RearBoxTopics(2), {46}},
      {"front vent", selvaran::FrontBoxTopics(false), {44, 45, 47, 42}},
      {"front PR", selvaran::FrontBoxTopics(true), {44, 45, 42, 46, 44, 36}},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    ASSERT_EQ(t.topics.size(), t.widths.size());
    for (size_t i = 0; i < t.topics.size(); ++i) {
      const tui::Topic& topic = t.topics[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(topic.width, t.widths[i]);
      ASSERT_GE(topic.count, 1);
      ASSERT_LE(topic.count, 4);
      for (int l = 0; l < topic.count; ++l)
        EXPECT_EQ(Chars(topic.lines[static_cast<size_t>(l)]), static_cast<size_t>(topic.width))
            << topic.lines[static_cast<size_t>(l)];
      EXPECT_LE(selvaran::kHelpX + topic.width + 3, 79);
    }
  }
  EXPECT_EQ(selvaran::Program::kMainMenu.Topics()[15].lines[0], "To quit the program.  ");
  EXPECT_EQ(selvaran::FrontTypeTopics()[2].lines[1], "mass.  Circular cross-section assumed.");
}

TEST(SelvaranHelpTexts, EightInfoPagesWithCentredHeadings) {
  const auto pages = selvaran::InfoPages();
  ASSERT_EQ(pages.size(), 8u);
  const std::vector<std::vector<std::string>> headings = {
      {"Bandpass Systems", "Program Operation"},
      {"Menu Item Selection"},
      {"Field Entry in a Data Window"},
      {"MKS System", "Loudspeaker Systems"},
      {"Front Box"},
      {"Active Equalizers"},
      {"Graphs"},
      {"Passive Equalizer", "Session File"},
  };
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    for (std::string_view line : pages[p]) EXPECT_LE(Chars(line), 60u) << line;
    // The headings: lines that are centred on the page, the first on line 1.
    std::vector<std::string> found;
    for (size_t l = 0; l < pages[p].size(); ++l) {
      const std::string_view line = pages[p][l];
      const size_t lead = line.find_first_not_of(' ');
      // Blank lines and lines indented by less than ten are body text. A heading of more than 40
      // characters would start left of column ten and be missed.
      if (lead == std::string_view::npos || lead < 10) continue;
      const std::string_view text = line.substr(lead);
      // "Bandpass Systems" has 16 characters, so it starts after (60 - 16) / 2 = 22 blanks; an odd
      // remainder rounds down. Trailing blanks would count as text and shift the result.
      EXPECT_EQ(lead, (60 - Chars(text)) / 2) << text;
      found.emplace_back(text);
      if (found.size() == 1) {
        EXPECT_EQ(l, 0u);
      }
    }
    // Compares order and number too, so a body line indented by ten or more fails here as an extra
    // heading.
    EXPECT_EQ(found, headings[p]);
  }
}

}  // namespace
