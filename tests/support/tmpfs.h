// A small tmpfs mounted on a folder for one test, unmounted at the end: a
// file system of its own (another device than the test's folders), which
// can also be made read-only. Mounting needs root; where it cannot be done,
// Why() says why and the test skips.
#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

class Tmpfs {
 public:
  // Mounts on `at` (made when missing) with mount(8)'s `options` ("size=64k").
  Tmpfs(const std::filesystem::path& at, const char* options);
  ~Tmpfs();
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  bool MakeReadOnly();

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace testing_support
