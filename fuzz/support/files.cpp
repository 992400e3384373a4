/*
 * Keeps the files of the runs in one folder, which the first call of WorkDir makes and later calls
 * reuse. ReadFile and WriteFile take whatever path they are given, while ClearWorkDir empties the
 * folder but leaves it standing, for a run to call before it writes.
 */
#include "fuzz/support/files.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/support/check.h"

namespace fuzzing {

namespace {

class ProcessFolder {
 public:
  ProcessFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string tmpl = (base / "suite-fuzz-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in tmpl, so path_ can be set only after the
    // call.
    Require(::mkdtemp(tmpl.data()) != nullptr, "cannot make a folder for the fuzz runs");
    path_ = tmpl;
  }
  ~ProcessFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy's destructor would remove the folder while the other object still names it.
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& WorkDir() {
  static const ProcessFolder folder;  // made once, never changed
  return folder.Path();
}

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // An empty file gives an empty vector, not nothing, so callers can tell it from a missing one.
  if (!in) return std::nullopt;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out), "cannot write " + path.string());
}

void ClearWorkDir() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(WorkDir(), ec))
    std::filesystem::remove_all(e.path(), ec);
}

}  // namespace fuzzing
