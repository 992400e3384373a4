/*
 * Shows short help texts in a framed window on top of the current screen and removes them at the
 * next key. Menus and data windows get their help by installing a procedure before they run; it
 * looks up the topic by item index, pads its first line and passes the lines on to the span form
 * of ShowHelp, where the drawing and waiting happen. The default item help is put back once the
 * run returns.
 */
#include "tui/help.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "tui/templates.h"

namespace tui {
namespace {

// Hidden until it has been moved to its place and sized to its lines.
constexpr platform::WindowTemplate kMessageTemplate =
    Framed(0, 0, 59, 6, kYellow, kGreen, platform::kSingleFrame, true);

std::string HelpLine(std::string_view utf8) {
  std::string line = platform::Utf8ToCp437(utf8);
  const size_t nul = line.find('\0');
  // Cut after the conversion, where one byte is one screen character, so the size also serves as
  // the column count.
  if (nul != std::string::npos) line.resize(nul);
  if (line.size() > static_cast<size_t>(kHelpLineLength)) line.resize(kHelpLineLength);
  return line;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s) {
    // Continuation bytes (10xxxxxx) are skipped, so a two-byte character counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

std::string PaddedFirstLine(const Topic& topic) {
  std::string first(topic.lines[0]);
  const size_t len = Utf8Length(first);
  // The length test also keeps the unsigned subtraction below from wrapping.
  if (topic.width > 0 && len < static_cast<size_t>(topic.width))
    first.append(topic.width - len, ' ');
  return first;
}

void ShowTopic(Ui& ui, std::span<const Topic> topics, uint16_t index, int x, int y) {
  if (index >= topics.size()) return;
  const Topic& t = topics[index];
  // HelpLines only views its text, so the padded string needs a name that lives until ShowHelp
  // returns.
  const std::string first = PaddedFirstLine(t);
  const HelpLines lines{first, t.lines[1], t.lines[2], t.lines[3]};
  ShowHelp(ui, lines, x, t.count, y);
}

HelpProc TopicProc(Ui& ui, std::span<const Topic> topics, int x, int y) {
  return [&ui, topics, x, y](uint16_t index) { ShowTopic(ui, topics, index, x, y); };
}

int RunMenuWithTopics(Ui& ui, Menu& menu, std::span<const Topic> topics, bool escGivesNone, int x,
                      int y) {
  ui.SetItemHelp(TopicProc(ui, topics, x, y));
  const int choice = RunMenu(ui, menu, escGivesNone);
  ui.ResetItemHelp();
  return choice;
}

bool RunDataWindowWithTopics(Ui& ui, WindowId window, std::span<FieldDef> fields, bool displayOnly,
                             bool signedReals, std::span<const Topic> topics, int x, int y,
                             const OtherKeys& otherKeys) {
  if (displayOnly) return RunDataWindow(ui, window, fields, true, signedReals);
  ui.SetItemHelp(TopicProc(ui, topics, x, y));
  const bool changed = RunDataWindow(ui, window, fields, false, signedReals, nullptr, otherKeys);
  ui.ResetItemHelp();
  return changed;
}

void ShowHelp(Ui& ui, const HelpLines& lines, int x, int n, int y) {
  // Clamped before the cast, since a negative n would turn into a huge size.
  n = std::clamp(n, 0, kMaxHelpLines);
  ShowHelp(ui, std::span<const std::string_view>(lines.data(), static_cast<size_t>(n)), x, y);
}

void ShowHelp(Ui& ui, std::span<const std::string_view> lines, int x, int y) {
  auto& win = ui.Win();
  OutputGuard out(ui);
  // Taken before the box opens, so the window below can be raised again afterwards.
  const WindowId savedTop = win.Top();
  const size_t n = std::min(lines.size(), static_cast<size_t>(kMaxHelpLines));
  const int w = n > 0 ? static_cast<int>(HelpLine(lines[0]).size()) : 0;

  const WindowId box = ui.OpenWindow(kMessageTemplate);
  // Two frame columns and a blank on each side: 35 characters at x = 40 reach column 78, and two
  // lines at y = 9 reach row 12.
  win.Move(box, x, y, x + w + 3, y + static_cast<int>(n) + 1);
  win.SetTitle(box, "any key continues", platform::TitlePlace::LowerCentre);
  win.Raise(box);
  // Near the screen's lower edge the window is cut short: lines that have no
  // row left are not shown.
  const size_t rows = static_cast<size_t>(std::max(win.GetGeometry(box).innerRows, 0));
  for (size_t i = 0; i < n && i < rows; ++i) {
    win.GotoXY(2, static_cast<int>(i) + 1);
    win.WriteCp437(HelpLine(lines[i]));
  }
  ui.WaitKey();
  win.Close(box);
  // A window that was hidden when the message came stays hidden.
  if (win.Visible(savedTop)) win.Raise(savedTop);
}

void NoHelpTopic(Ui& ui, uint16_t /*index*/) {
  ShowHelp(ui, HelpLines{"No help available on this item."}, 40, 1, 9);
}

void ShowNoGraphics(Ui& ui) {
  ShowHelp(ui,
           HelpLines{"Video adapter is either MDA or not ", "identified.  Graphics not possible."},
           40, 2, 9);
}

}  // namespace tui
