// The bash completion, run as bash runs it: the script sourced into a bash
// without start-up files, the completion function called with the line typed
// so far, and the candidates it leaves in COMPREPLY.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/adapter.h"
#include "program_help.h"
#include "shell.h"
#include "tests/support/temp_dir.h"

namespace install_test {
namespace {

using Words = std::set<std::string>;

std::string Script() {
  return (SourceDir() / "completion" / "loudspeaker-suite.bash").string();
}

// The candidates for `typed` after the program's path, in `dir`; with
// `equalsBreaks` false, "=" is not one of bash's word breaks.
Words Complete(std::string_view program, std::string_view typed,
               const std::filesystem::path& dir = std::filesystem::temp_directory_path(),
               bool equalsBreaks = true) {
  const std::string line = ProgramPath(program) + " " + std::string(typed);
  std::string script = "cd " + Quote(dir.string()) + " && source " + Quote(Script()) + " && ";
  if (!equalsBreaks) script += "COMP_WORDBREAKS=${COMP_WORDBREAKS//=/} && ";
  // COMP_WORDS as bash splits the line; the function reads the line itself.
  script += "COMP_LINE=" + Quote(line) +
            " && COMP_POINT=${#COMP_LINE} && read -ra COMP_WORDS <<<\"$COMP_LINE\" && "
            "COMP_CWORD=${#COMP_WORDS[@]} && _loudspeaker_suite && "
            "printf '%s\\n' \"${COMPREPLY[@]}\"";
  const CommandResult r = RunShell("bash --norc --noprofile -c " + Quote(script) + " </dev/null");
  EXPECT_EQ(r.status, 0) << typed;
  Words words;
  for (const std::string& w : Lines(r.output))
    if (!w.empty()) words.insert(w);
  return words;
}

TEST(Completion, OffersTheAdapterKindsAfterAdapter) {
  Words kinds;
  for (int k = 0; k <= static_cast<int>(platform::AdapterKind::MDA); ++k)
    kinds.emplace(platform::GetAdapterInfo(static_cast<platform::AdapterKind>(k)).name);
  ASSERT_EQ(kinds.size(), 9u);
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    EXPECT_EQ(Complete(program, "--adapter="), kinds);
  }
}

TEST(Completion, OptionsValuesAndWords) {
  struct Case {
    const char* name;
    std::string_view program;
    std::string_view typed;
    Words expected;
  };
  const Case cases[] = {
      {"adapter kinds by their start", "vortamen", "--adapter=eg", {"ega64", "ega", "egamono"}},
      {"graphics methods", "pellanor", "--graphics=", {"sixel", "kitty", "text", "none"}},
      {"printer encodings", "selvaran", "--printer-encoding=", {"utf8", "cp437"}},
      {"an option by its start", "vortamen", "--ad", {"--adapter="}},
      {"options sharing a start", "morvelin", "--printer", {"--printer=", "--printer-encoding="}},
      {"an unknown option", "vortamen", "--colour=", {}},
      {"a value after a finished value", "vortamen", "--adapter=vga --gr", {"--graphics="}},
      {"the title-skipping word and the subcommands",
       "selvaran",
       "",
       {"d", "export", "fit", "library", "plot", "convert", "sweep"}},
      {"the word after options", "morvelin", "--adapter=ega ", {"d"}},
      {"no word twice", "selvaran", "d ", {}},
      {"only the subcommands where the program takes no word",
       "vortamen",
       "",
       {"export", "fit", "library", "plot", "sweep", "convert"}},
      {"a subcommand by its start", "vortamen", "sw", {"sweep"}},
      {"no subcommand after an option", "vortamen", "--adapter=ega ex", {}},
      {"no subcommand after a subcommand", "vortamen", "export ex", {}},
      {"a subcommand's options, not the program's",
       "vortamen",
       "export --",
       {"--session=", "--systems=", "--format=", "--watts=", "--points=", "--from=", "--to=",
        "--output=", "--driver=", "--drivers=", "--design=", "--set=", "--help"}},
      {"a subcommand's option by its start", "vortamen", "sweep --ve", {"--vent-diameter="}},
      {"a subcommand's values", "vortamen", "export --format=", {"csv", "json", "frd", "zma"}},
      {"a value as the next word",
       "pellanor",
       "export --topology ",
       {"trnsR", "Trns", "cscDR", "Cscd"}},
      {"a value as the next word, by its start",
       "vortamen",
       "sweep --by v",
       {"volume", "vent-speed"}},
      {"a number is not completed", "vortamen", "export --points=", {}},
      {"a number as the next word neither", "vortamen", "export --points ", {}},
      {"no option after --", "vortamen", "export -- --", {}},
      {"nothing after a flag", "vortamen", "sweep --exact ", {}},
      {"the interactive options are not a subcommand's", "vortamen", "export --ad", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Complete(c.program, c.typed), c.expected);
  }
}

TEST(Completion, OffersEveryOptionOfHelp) {
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    const Words offered = Complete(program, "--");
    Words help;
    for (const auto& [heading, text] : HelpOptions(HelpOf(program))) {
      std::stringstream names(heading);
      for (std::string name; std::getline(names >> std::ws, name, ',');) {
        if (!name.starts_with("--")) continue;
        if (const size_t eq = name.find('='); eq != std::string::npos) name.resize(eq + 1);
        help.insert(name);
      }
    }
    EXPECT_GE(help.size(), 5u);
    EXPECT_EQ(offered, help);
  }
}

// Every subcommand's own --help options are offered after its name.
TEST(Completion, OffersEveryOptionOfASubcommandsHelp) {
  int subcommands = 0;
  for (std::string_view program : kPrograms) {
    for (const std::string& sub : Subcommands(HelpOf(program))) {
      SCOPED_TRACE(std::string(program) + " " + sub);
      ++subcommands;
      Words help;
      for (const auto& [heading, text] : HelpOptions(HelpOf(program, sub))) {
        std::stringstream names(heading);
        for (std::string name; std::getline(names >> std::ws, name, ',');) {
          if (!name.starts_with("--")) continue;
          if (const size_t eq = name.find('='); eq != std::string::npos) name.resize(eq + 1);
          help.insert(name);
        }
      }
      EXPECT_GE(help.size(), 3u);
      EXPECT_EQ(Complete(program, sub + " --"), help);
    }
  }
  // export and plot of each, library, fit, convert and sweep of the box
  // programs
  EXPECT_EQ(subcommands, 20);
}

// Options that take a path offer file names: folders only for a DIR.
TEST(Completion, OffersFileNamesForPaths) {
  testing_support::TempDir scratch;
  std::filesystem::create_directory(scratch.Path() / "plots");
  std::ofstream(scratch.Path() / "plotter.txt") << "x";
  EXPECT_EQ(Complete("vortamen", "--save-plots=plo", scratch.Path()), Words{"plots"});
  EXPECT_EQ(Complete("vortamen", "--printer=plo", scratch.Path()), (Words{"plots", "plotter.txt"}));
  // A subcommand's files, after "=" or as the next word.
  EXPECT_EQ(Complete("vortamen", "export --output=plo", scratch.Path()),
            (Words{"plots", "plotter.txt"}));
  EXPECT_EQ(Complete("selvaran", "plot --png plo", scratch.Path()),
            (Words{"plots", "plotter.txt"}));
  // A measurement file (FRD[,ZMA]), for the program and its subcommands.
  EXPECT_EQ(Complete("pellanor", "--woofer=plo", scratch.Path()), (Words{"plots", "plotter.txt"}));
  EXPECT_EQ(Complete("pellanor", "export --tweeter plo", scratch.Path()),
            (Words{"plots", "plotter.txt"}));
  // The file convert takes as a word (its usage line's IN); a subcommand
  // that takes no word gets none.
  EXPECT_EQ(Complete("morvelin", "convert plo", scratch.Path()), (Words{"plots", "plotter.txt"}));
  EXPECT_EQ(Complete("vortamen", "convert --output=x.json plo", scratch.Path()),
            (Words{"plots", "plotter.txt"}));
  EXPECT_EQ(Complete("vortamen", "export plo", scratch.Path()), Words{});
  EXPECT_EQ(Complete("selvaran", "fit plo", scratch.Path()), Words{});
}

// With "=" not among bash's word breaks the whole word is replaced, so the
// candidates keep the option.
TEST(Completion, KeepsTheOptionWhenEqualsDoesNotBreakWords) {
  EXPECT_EQ(Complete("vortamen", "--adapter=m", std::filesystem::temp_directory_path(), false),
            (Words{"--adapter=mcga", "--adapter=mda"}));
}

TEST(Completion, IsRegisteredForEveryProgram) {
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    const CommandResult r =
        RunShell("bash --norc --noprofile -c " +
                 Quote("source " + Quote(Script()) + " && complete -p " + std::string(program)));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("-F _loudspeaker_suite"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace install_test
