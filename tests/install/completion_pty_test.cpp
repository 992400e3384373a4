// The completion as a user meets it: an interactive bash in a terminal with
// the completion script sourced, Tab pressed after what was typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell.h"
#include "tests/support/pty_program.h"
#include "tests/support/temp_dir.h"

namespace install_test {
namespace {

using testing_support::PtyProgram;

class CompletionInATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_ = std::make_unique<PtyProgram>(
        "/bin/bash", scratch_.Path(),
        testing_support::PtyOptions{.args = {"--norc", "--noprofile", "-i"}});
    ASSERT_TRUE(shell_->Started());
    // A prompt that is easy to find, the programs on the PATH and the script
    // sourced.
    Line("PS1='$ '; PATH=" + Quote((BuildDir() / "vortamen").string()) + ":$PATH; source " +
         Quote((SourceDir() / "completion" / "loudspeaker-suite.bash").string()) + "; clear\r");
    ASSERT_TRUE(shell_->PumpUntil([&] { return Row(0) == "$"; })) << Screen();
  }
  void TearDown() override {
    if (shell_ && shell_->Started()) {
      // Ctrl-U clears the line typed so far.
      shell_->Type(
          "\x15"
          "exit\r");
      EXPECT_EQ(shell_->Wait(), 0) << Screen();
    }
  }
  void Line(const std::string& bytes) { shell_->Type(bytes); }
  // A row without the blanks after its text.
  std::string Row(int r) const {
    std::string row = shell_->Row(r);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }
  // The whole screen, one row a line.
  std::string Screen() const {
    std::string s;
    for (int r = 0; r < 25; ++r) s += Row(r) + "\n";
    return s;
  }

  testing_support::TempDir scratch_;
  std::unique_ptr<PtyProgram> shell_;
};

TEST_F(CompletionInATerminal, TabCompletesTheOptionAndListsTheAdapterKinds) {
  // One Tab completes "--ad" to "--adapter=" with no blank after it.
  Line("vortamen --ad\t");
  ASSERT_TRUE(shell_->PumpUntil([&] { return Row(0) == "$ vortamen --adapter="; })) << Screen();
  // "ega" and two Tabs: the kinds beginning with "ega" are listed.
  Line("ega\t\t");
  EXPECT_TRUE(shell_->PumpUntil([&] {
    const std::string s = Screen();
    return s.find("egamono") != std::string::npos && s.find("ega64") != std::string::npos;
  })) << Screen();
  EXPECT_EQ(Screen().find("vgamono"), std::string::npos) << Screen();
  // "m" and a Tab completes the only kind left, and a blank ends the word.
  Line("m\t#");
  EXPECT_TRUE(shell_->PumpUntil([&] {
    return Screen().find("$ vortamen --adapter=egamono #\n") != std::string::npos;
  })) << Screen();
}

TEST_F(CompletionInATerminal, TabCompletesASubcommandAndListsItsOwnOptions) {
  // One Tab completes the subcommand's name, and a blank ends it.
  Line("vortamen ex\t");
  ASSERT_TRUE(shell_->PumpUntil([&] { return Row(0) == "$ vortamen export"; })) << Screen();
  // "--" and two Tabs: export's options are listed, not the interactive ones.
  // The list fills its rows one by one: wait for every option looked for.
  Line("--\t\t");
  const std::vector<std::string> wanted{
      "--format=", "--systems=", "--session=", "--watts=", "--points=", "--output="};
  EXPECT_TRUE(shell_->PumpUntil([&] {
    const std::string s = Screen();
    return std::all_of(wanted.begin(), wanted.end(),
                       [&](const std::string& o) { return s.find(o) != std::string::npos; });
  })) << Screen();
  const std::string listed = Screen();
  for (const std::string& option : wanted)
    EXPECT_NE(listed.find(option), std::string::npos) << option << "\n" << listed;
  for (const char* option : {"--adapter", "--graphics", "--save-plots", "--printer"})
    EXPECT_EQ(listed.find(option), std::string::npos) << option << "\n" << listed;
  // "fo" and a Tab completes --format=; "j" and a Tab the value json.
  Line("fo\tj\t#");
  EXPECT_TRUE(shell_->PumpUntil([&] {
    return Screen().find("$ vortamen export --format=json #\n") != std::string::npos;
  })) << Screen();
}

}  // namespace
}  // namespace install_test
