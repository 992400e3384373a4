// The main of every test executable: GoogleTest's, run with a home of the
// tests' own. A program a test drives may save into the user's driver library
// (the Driver window's S key, a random key run, a real executable on a
// pseudo-terminal inherits the environment), and that must never be the
// library of the user who runs the tests. Each test runs in its folder's work
// directory of the build tree, so the home is a folder there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
  std::error_code ec;
  const std::filesystem::path home = std::filesystem::current_path(ec) / "home";
  std::filesystem::create_directories(home / ".local" / "share", ec);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
