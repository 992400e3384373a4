/*
 * Both functions cut a path at its last slash, as plain text without asking the file system.
 */
#include "platform/path_parts.h"

namespace platform {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  // "a/b/" gives "a/b", not "a".
  return path.substr(0, slash);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform
