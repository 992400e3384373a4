// A fresh folder for one test, removed with everything in it at the end, and
// whole files read and written as bytes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

class TempDir {
 public:
  // Made under the system's temporary folder, named after the running test.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);

}  // namespace testing_support
