// The driver window and its boxes on a headless screen, as the box programs
// build them, and the check every program's driver topics pass.
#pragma once
#include <array>
#include <memory>
#include <span>
#include <string>

#include "box/driver_window.h"
#include "platform/cp437.h"
#include "tests/tui/harness.h"

namespace tui_test {

// Screen coordinates of a driver-window position (col, row), 1-based inside
// the frame at (1,3).
inline constexpr int kWinCol = 1;
inline constexpr int kWinRow = 3;
// Screen coordinates of the driver boxes' first row in vortamen.
inline constexpr int kBoxRow = 20;

// A driver window and its boxes as vortamen builds them.
struct DriverRig : Rig {
  DriverRig(int boxRow = kBoxRow, std::span<const tui::Topic> topics = box::kDriverTopics) {
    box::DriverWindows w;
    w.window = box::OpenDriverWindow(*ui);
    std::tie(w.box1, w.box2) = box::OpenDriverBoxes(*ui, boxRow);
    panel = std::make_unique<box::DriverPanel>(*ui, w, box::DriverPanelTexts{topics, 13, 15});
  }
  // The text of one row of the driver window, columns 1 to 16.
  std::string WindowRow(const Screen& s, int row) const {
    return Span(s, kWinCol + 1, kWinRow + row, 16);
  }
  std::unique_ptr<box::DriverPanel> panel;
  core::DriverData driver = core::VortamenDefaultDriver();
  core::AirConditions air = core::DefaultAir();
};

// The two driver boxes (19 columns each) side by side, for one row.
inline std::string Boxes(const Screen& s, int row, int boxRow = kBoxRow) {
  return Span(s, 2, boxRow + row - 1, 19) + "|" + Span(s, 21, boxRow + row - 1, 19);
}

// Every line of every topic is exactly its topic's width (code page 437
// characters), so the message window never changes size between lines.
inline void CheckTopicWidths(std::span<const tui::Topic> topics, const std::array<int, 9>& widths) {
  ASSERT_EQ(topics.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    const tui::Topic& topic = topics[i];
    ASSERT_GE(topic.count, 1);
    EXPECT_EQ(topic.width, widths[i]) << "topic " << i;
    for (size_t l = 0; l < topic.count; ++l) {
      EXPECT_EQ(platform::Utf8ToCp437(topic.lines[l]).size(), static_cast<size_t>(widths[i]))
          << "topic " << i << " line " << l << ": " << topic.lines[l];
    }
  }
}

}  // namespace tui_test
