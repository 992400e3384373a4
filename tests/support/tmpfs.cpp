/*
 * Mounts a tmpfs over a folder and detaches it on destruction; when the mount is refused, the
 * errno text is kept instead.
 */
#include "tests/support/tmpfs.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace testing_support {

Tmpfs::Tmpfs(const std::filesystem::path& at, const char* options) : at_(at) {
  std::filesystem::create_directories(at);
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0)
    mounted_ = true;
  else
    why_ = std::strerror(errno);
}

Tmpfs::~Tmpfs() {
  // Detaching lazily works even with files there still open.
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

bool Tmpfs::MakeReadOnly() {
  return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace testing_support
