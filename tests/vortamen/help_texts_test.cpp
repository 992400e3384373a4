// The help topic tables and the information pages: every topic fits the
// window its width gives, and every page is 20 lines of at most 60
// characters under a centred heading.
#include "vortamen/help_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "vortamen/program.h"

namespace {

size_t Chars(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

TEST(HelpTexts, EveryTopicFitsItsWidthAndTheScreen) {
  struct Table {
    const char* name;
    std::span<const tui::Topic> topics;
    size_t size;
  };
  const Table tables[] = {
      {"main", vortamen::Program::kMainMenu.Topics(), 14},
      {"type", vortamen::TypeTopics(), 3},
      {"losses3", vortamen::LossesTopics(false), 3},
      {"losses2", vortamen::LossesTopics(true), 2},
      {"boxPR", vortamen::BoxTopics(0), 3},
      {"boxVented", vortamen::BoxTopics(1), 2},
      {"boxClosed", vortamen::BoxTopics(2), 1},

  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    ASSERT_EQ(t.topics.size(), t.size);
    for (const auto& topic : t.topics) {
      ASSERT_GE(topic.count, 1);
      ASSERT_LE(topic.count, 4);
      EXPECT_EQ(Chars(tui::PaddedFirstLine(topic)), static_cast<size_t>(topic.width))
          << topic.lines[0];
      for (int i = 0; i < topic.count; ++i) {
        EXPECT_FALSE(topic.lines[i].empty());
        EXPECT_LE(Chars(topic.lines[i]), static_cast<size_t>(topic.width)) << topic.lines[i];
      }
      // The window's right frame column x + width + 3 stays on the screen.
      EXPECT_LE(vortamen::kHelpX + topic.width + 3, 79);
    }
  }
}

TEST(HelpTexts, InfoPagesAreSevenPagesWithCentredHeadings) {
  auto pages = vortamen::InfoPages();
  ASSERT_EQ(pages.size(), 7u);
  const char* headings[] = {
      "General Comments", "Menu Item Selection", "Field Entry in a Data Window",
      "MKS System",       "Equalizers",          "Graphs",
      "Session File"};
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    for (std::string_view line : pages[p]) EXPECT_LE(Chars(line), 60u) << line;
    std::string_view first = pages[p][0];
    size_t lead = first.find_first_not_of(' ');
    ASSERT_NE(lead, std::string_view::npos);
    EXPECT_EQ(first.substr(lead), headings[p]);
    EXPECT_EQ(lead, (60 - first.substr(lead).size()) / 2);
  }
  // Page 4 carries a second heading, centred the same way.
  bool found = false;
  for (std::string_view line : pages[3]) {
    size_t lead = line.find_first_not_of(' ');
    if (lead != std::string_view::npos && line.substr(lead) == "Loudspeaker Systems") {
      found = true;
      EXPECT_EQ(lead, (60 - line.substr(lead).size()) / 2);
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
