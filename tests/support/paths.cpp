/*
 * Takes the build folder from the environment first, else resolves the running executable's link
 * and climbs two levels: /b/tests/test_x gives /b.
 */
#include "tests/support/paths.h"

#include <cstdlib>

namespace testing_support {

std::filesystem::path BuildDir() {
  if (const char* bin = std::getenv("SUITE_BIN_DIR")) return bin;
  // Test executables are <build>/tests/test_<area>.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::filesystem::path ProgramPath(std::string_view program) {
  return BuildDir() / program / program;
}

}  // namespace testing_support
