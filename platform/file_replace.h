// A file replaced in one step, so that a crash, a full disk or a kill at any
// moment leaves the old file or the new one, never a torn one: the new
// bytes are written to a file beside it, forced to the disk, and renamed
// over it; then the folder is forced too. The session files and the driver
// library are saved this way.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Replaces `target` by `bytes`, the new file with the permission bits
// `mode`. With a `backup` name, the file that stood at `target` is kept
// under it first (a hard link, or a rename where no link can be made).
// Returns 0, or the errno of the step that failed, with `target` as it was
// and no file of the attempt left behind. A signal that would end the
// program meanwhile takes effect once the new file is in place or removed.
int ReplaceFile(const std::string& target, std::span<const uint8_t> bytes,
                const std::string& backup, unsigned mode);

// The file a save of `path` replaces: `path` itself, or, when it is a
// symbolic link, the file its links lead to, followed as open(2) follows
// them (so the links and the file all stay, and the new file is written
// beside that file, on whatever file system it is). The last link may
// dangle: the file it names is the one to create. A relative link's file is
// named from the link's folder ("dir/" and the link's text; the text alone
// for a link named without a folder). Empty, with `err` set, when there are
// more links than open(2) follows (ELOOP: a loop) or one cannot be read.
std::optional<std::string> FileToReplace(const std::string& path, int& err);

}  // namespace platform
