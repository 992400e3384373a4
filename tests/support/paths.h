// Where the tests find the suite's build: the build folder (SUITE_BIN_DIR
// when set, else the folder above this test executable's) and a program's
// executable in it ("vortamen" → <build>/vortamen/vortamen).
#pragma once
#include <filesystem>
#include <string_view>

namespace testing_support {

std::filesystem::path BuildDir();
std::filesystem::path ProgramPath(std::string_view program);

}  // namespace testing_support
