/*
 * Creates the folder, confirms it is one and writes a trial file, turning the first step that
 * fails into a message.
 */
#include "platform/plot_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

std::string PreparePlotFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  if (!fs::is_directory(dir, ec)) return "cannot create " + dir + ": " + std::strerror(ENOTDIR);
  std::string probe = (fs::path(dir) / ".write-test-XXXXXX").string();
  // mkstemp replaces the X's in place and needs a terminating null, hence this writable copy,
  // which then holds the name to unlink.
  std::vector<char> name(probe.begin(), probe.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return "cannot write in " + dir + ": " + std::strerror(errno);
  ::close(fd);
  ::unlink(name.data());
  return {};
}

}  // namespace platform
