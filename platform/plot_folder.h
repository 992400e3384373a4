// The --save-plots folder, made ready before the screen opens, so that a
// folder that cannot hold the plots is refused at once rather than found out
// (or never noticed) after the work is done.
#pragma once
#include <string>

namespace platform {

// Makes `dir` (and its parents) when missing and checks that a file can be
// made in it, by making one and removing it. Returns why it cannot hold
// files ("cannot create /x/plots: Permission denied"), or empty.
std::string PreparePlotFolder(const std::string& dir);

}  // namespace platform
