// The lines of a notice: UTF-8 text broken to the width a notice holds.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace box {

// Characters, not bytes, of UTF-8 text: the bytes that do not continue a
// character.
size_t Characters(std::string_view utf8);

// `text` as lines of at most `most` characters (`most` > 0), broken at the
// last blank that fits (the blank dropped), else at the start of a
// character. Bytes that are not UTF-8 (a run of continuation bytes) are cut
// where the line is full. Every line but the last is one of `text`'s
// leading parts, so each takes at least one byte and the breaking ends.
std::vector<std::string> NoticeLines(std::string text, size_t most);

}  // namespace box
