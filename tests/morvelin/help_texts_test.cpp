// The help topic tables and the information pages: every topic has the width
// and the number of lines its table gives and fits the screen, and every page
// is 20 lines of at most 60 characters under centred headings.
#include "morvelin/help_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvelin/program.h"

namespace {

size_t Chars(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

struct Shape {
  int width;
  int lines;
};

TEST(HelpTexts, EveryTopicHasItsWidthAndLineCount) {
  struct Table {
    const char* name;
    std::span<const tui::Topic> topics;
    std::vector<Shape> shapes;
  };
  const Table tables[] = {
      // The Driver item's topic names the window's library keys too.
      {"main",
       morvelin::Program::kMainMenu.Topics(),
       {{48, 3},
        {29, 1},
        {22, 1},
        {46, 4},
        {49, 3},
        {51, 3},
        {46, 3},
        {37, 1},
        {44, 3},
        {38, 3},
        {15, 1}}},
      {"misc", morvelin::MiscTopics(), {{36, 1}, {28, 1}, {48, 4}}},
      {"passive", morvelin::PassiveTypeTopics(), {{18, 1}, {47, 2}, {47, 2}, {47, 3}}},
      {"line", morvelin::LineTopics(), {{22, 1}, {35, 1}, {45, 3}, {47, 3}, {44, 3}, {43, 3}}},
      {"fiber", morvelin::FiberTopics(), {{32, 1}, {42, 2}, {36, 2}, {40, 2}, {50, 4}}},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    ASSERT_EQ(t.topics.size(), t.shapes.size());
    for (size_t i = 0; i < t.topics.size(); ++i) {
      SCOPED_TRACE(i);
      const tui::Topic& topic = t.topics[i];
      EXPECT_EQ(topic.width, t.shapes[i].width);
      ASSERT_EQ(topic.count, t.shapes[i].lines);
      EXPECT_EQ(Chars(tui::PaddedFirstLine(topic)), static_cast<size_t>(topic.width));
      for (int l = 0; l < topic.count; ++l) {
        EXPECT_FALSE(topic.lines[l].empty());
        EXPECT_LE(Chars(topic.lines[l]), static_cast<size_t>(topic.width)) << topic.lines[l];
      }
      // The window's right frame column stays on the screen.
      EXPECT_LE(tui::kTopicX + topic.width + 3, 79);
    }
  }
}

// Leading blanks of a centred heading on a 60-character line.
size_t CentredLead(std::string_view heading) {
  return (60 - Chars(heading)) / 2;
}

TEST(HelpTexts, InfoPagesAreEightPagesWithCentredHeadings) {
  const auto pages = morvelin::InfoPages();
  ASSERT_EQ(pages.size(), 8u);
  struct Heading {
    size_t page;  // 0-based
    std::string_view text;
  };
  const Heading headings[] = {
      {0, "General Comments"},
      {1, "Menu Item Selection"},
      {2, "Field Entry in a Data Window"},
      {3, "MKS System"},
      {3, "Loudspeaker Systems"},
      {4, "Line & Fiber Data"},
      {5, "Active Equalizers"},
      {6, "Passive Equalizer"},
      {6, "Session File"},
      {7, "Graphs"},
  };
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    for (std::string_view line : pages[p]) EXPECT_LE(Chars(line), 60u) << line;
    // The first text line of the page is its heading (page 4 after one blank).
    const size_t first = p == 3 ? 1 : 0;
    if (p == 3) {
      EXPECT_TRUE(pages[p][0].empty());
    }
    const std::string_view line = pages[p][first];
    bool isHeading = false;
    for (const Heading& h : headings) {
      if (h.page == p && line == std::string(CentredLead(h.text), ' ') + std::string(h.text)) {
        isHeading = true;
      }
    }
    EXPECT_TRUE(isHeading) << line;
  }
  for (const Heading& h : headings) {
    SCOPED_TRACE(h.text);
    const std::string centred = std::string(CentredLead(h.text), ' ') + std::string(h.text);
    int found = 0;
    for (std::string_view line : pages[h.page]) found += line == centred;
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
