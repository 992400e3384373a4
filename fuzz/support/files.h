// The files of the fuzz runs: one folder for this process, on a memory file
// system where there is one (a save flushes the file and its folder, which a
// disk would make slow), removed when the process ends.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace fuzzing {

const std::filesystem::path& WorkDir();

// The file's bytes, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// Removes everything in WorkDir().
void ClearWorkDir();

}  // namespace fuzzing
