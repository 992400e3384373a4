// Where a subcommand's result goes: a file, replaced only once the whole
// result is written (written beside it, then renamed, so a file that existed
// before stays as it was when anything fails), or standard output.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace batch {

// Writes `content` to `path` ("" or "-": to `out`). Empty on success, else one
// line saying what failed.
std::string WriteResult(const std::string& path, std::string_view content, std::ostream& out);

// Binary content, for a PNG written elsewhere to a temporary file: renames
// `temporary` onto `path`. Empty on success, else one line; the temporary
// file is removed on failure.
std::string MoveIntoPlace(const std::string& temporary, const std::string& path);

// A name beside `path` for writing before the rename.
std::string BesidePath(const std::string& path);

}  // namespace batch
