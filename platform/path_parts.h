// The folder a path names a file in, as the system calls on that file see it.
#pragma once
#include <string>

namespace platform {

// The folder holding `path`, to open or check: "." for a name alone, "/"
// for a name in the root, else everything before the last slash.
std::string DirectoryOf(const std::string& path);

// The folder part of `path` with its slash ("dir/", "/"), empty for a name
// alone: a name put after it is a file in the same folder.
std::string FolderOf(const std::string& path);

}  // namespace platform
