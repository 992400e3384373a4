// The notice a box program shows before its first menu when its session
// file could not be read at start or cannot be saved at the end: what is
// wrong, in lines that fit the message window, and what it means for the run.
#pragma once
#include <string>
#include <vector>

#include "box/box_session.h"
#include "tui/help.h"
#include "tui/ui.h"

namespace box {

// The widest line: the message window, at tui::kTopicX, then ends at the
// screen's last column.
inline constexpr size_t kNoticeWidth = 80 - 4 - tui::kTopicX;

// The notice's lines for the reason the file could not be read and the
// reason it cannot be saved (either may be empty), each sentence broken at
// blanks into lines of at most kNoticeWidth characters; none when both are
// empty.
std::vector<std::string> SessionNoticeLines(const std::string& readProblem,
                                            const std::string& writeProblem);

// Shows the notice of `session` in the item-help window and waits for a
// key; nothing when the file was read and can be saved.
void NoticeSessionProblems(tui::Ui& ui, const box::BoxSession& session);

}  // namespace box
