// Each program's man page: it renders without a warning, has the sections a
// user looks for, and lists exactly the options and usage of the program's
// own --help.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "program_help.h"
#include "shell.h"
#include "tests/support/temp_dir.h"

namespace install_test {
namespace {

std::string PageSource(std::string_view program) {
  return ReadText(BuildDir() / "man" / (std::string(program) + ".1.scd"));
}

// The lines of the page's section `title` ("# OPTIONS" up to the next "# ").
std::vector<std::string> Section(const std::string& page, std::string_view title) {
  std::vector<std::string> lines;
  bool inside = false;
  for (const std::string& line : Lines(page)) {
    if (line.starts_with("# ")) {
      inside = line.substr(2) == title;
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

// scdoc text as it reads: without the bold and underline marks.
std::string Plain(std::string text) {
  std::erase(text, '*');
  std::erase(text, '_');
  return text;
}

using Options = OptionTexts;

// The option entries of `lines`: a line "*--name*=_VALUE_" and the indented
// lines that follow it.
Options OptionsOf(const std::vector<std::string>& lines) {
  Options options;
  std::string* text = nullptr;
  for (const std::string& line : lines) {
    if (line.starts_with("*-")) {
      text = &options[Plain(line)];
    } else if (text != nullptr && line.starts_with("\t")) {
      *text += line;
    } else {
      text = nullptr;
    }
  }
  return options;
}

Options PageOptions(const std::string& page) {
  return OptionsOf(Section(page, "OPTIONS"));
}

// The subsections of the page's SUBCOMMANDS section ("## export"), each with
// its lines.
std::map<std::string, std::vector<std::string>> PageSubcommands(const std::string& page) {
  std::map<std::string, std::vector<std::string>> subsections;
  std::vector<std::string>* lines = nullptr;
  for (const std::string& line : Section(page, "SUBCOMMANDS")) {
    if (line.starts_with("## "))
      lines = &subsections[line.substr(3)];
    else if (lines != nullptr)
      lines->push_back(line);
  }
  return subsections;
}

std::string Headings(const Options& options) {
  std::string out;
  for (const auto& [heading, text] : options) out += heading + "\n";
  return out;
}

TEST(ManPage, ListsExactlyTheOptionsOfHelp) {
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    const Options help = HelpOptions(HelpOf(program));
    const Options page = PageOptions(PageSource(program));
    ASSERT_GE(help.size(), 5u) << "too few options found in --help";
    EXPECT_EQ(Headings(page), Headings(help));
  }
}

// Where --help names an option's values ("sixel|kitty|text|none"), the page
// names each of them in bold; the number of options with such a list.
int ExpectValuesNamed(const Options& page, const Options& help) {
  static const std::regex valueList(R"([A-Za-z0-9-]+(?:\|[A-Za-z0-9-]+)+)");
  int lists = 0;
  for (const auto& [heading, text] : help) {
    SCOPED_TRACE(heading);
    const auto found = page.find(heading);
    if (found == page.end()) continue;  // reported by the test of the headings
    std::smatch m;
    if (!std::regex_search(text, m, valueList)) continue;
    ++lists;
    std::stringstream values(m.str());
    for (std::string value; std::getline(values, value, '|');)
      EXPECT_NE(found->second.find("*" + value + "*"), std::string::npos) << value;
  }
  return lists;
}

TEST(ManPage, NamesEveryValueHelpNames) {
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    const int lists =
        ExpectValuesNamed(PageOptions(PageSource(program)), HelpOptions(HelpOf(program)));
    EXPECT_GE(lists, 2) << program << ": --help names no values of --adapter and --graphics";
  }
}

// Every subcommand --help names has a subsection of SUBCOMMANDS listing
// exactly the options of its own --help, with every value they name; a
// program without subcommands has no such section.
TEST(ManPage, DescribesEverySubcommandWithTheOptionsOfItsHelp) {
  int subcommands = 0;
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    const std::string source = PageSource(program);
    const auto page = PageSubcommands(source);
    const std::vector<std::string> help = Subcommands(HelpOf(program));
    std::set<std::string> described;
    for (const auto& [name, lines] : page) described.insert(name);
    EXPECT_EQ(described, std::set<std::string>(help.begin(), help.end()));
    if (help.empty()) {
      EXPECT_TRUE(Section(source, "SUBCOMMANDS").empty());
    }
    for (const std::string& name : help) {
      SCOPED_TRACE(name);
      ++subcommands;
      const Options options = HelpOptions(HelpOf(program, name));
      ASSERT_GE(options.size(), 2u) << "too few options found in its --help";
      const auto found = page.find(name);
      if (found == page.end()) continue;
      const Options listed = OptionsOf(found->second);
      EXPECT_EQ(Headings(listed), Headings(options));
      ExpectValuesNamed(listed, options);
    }
  }
  EXPECT_GE(subcommands, 2) << "no program names a subcommand in its --help";
}

// The synopsis has one paragraph for each usage line of --help: the
// program's own and one for each subcommand.
TEST(ManPage, SynopsisIsTheUsageOfHelp) {
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    const std::vector<std::string> usage = UsageLines(HelpOf(program));
    ASSERT_FALSE(usage.empty());
    std::vector<std::string> synopsis;
    for (const std::string& line : Section(PageSource(program), "SYNOPSIS"))
      if (!line.empty()) synopsis.push_back(Plain(line));
    EXPECT_EQ(synopsis, usage);
  }
}

// What `man` shows: MANWIDTH=80 man --warnings -l, with its warnings apart.
struct Rendered {
  std::string text, warnings;
};

Rendered Render(std::string_view program) {
  const auto page = BuildDir() / "man" / (std::string(program) + ".1");
  const std::string man = "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + Quote(page.string());
  testing_support::TempDir scratch;
  const auto warnings = scratch.Path() / "warnings";
  Rendered r;
  r.text = RunShell(man + " 2>" + Quote(warnings.string())).output;
  r.warnings = ReadText(warnings);
  return r;
}

TEST(ManPage, RendersWithoutWarningsWithEverySection) {
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    const Rendered r = Render(program);
    EXPECT_EQ(r.warnings, "");
    std::set<std::string> headings;
    size_t widest = 0;
    for (const std::string& line : Lines(r.text)) {
      if (!line.empty() && line[0] != ' ') headings.insert(line);
      // Columns, not bytes: UTF-8 continuation bytes take none.
      size_t columns = 0;
      for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
      widest = std::max(widest, columns);
    }
    for (const char* wanted : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES",
                               "ENVIRONMENT", "EXIT STATUS", "EXAMPLE"})
      EXPECT_TRUE(headings.contains(wanted)) << wanted;
    EXPECT_LE(widest, 80u);
    for (const char* variable : {"TERM", "COLORTERM", "NO_COLOR"})
      EXPECT_NE(r.text.find("       " + std::string(variable)), std::string::npos) << variable;
    EXPECT_NE(r.text.find("--save-plots=DIR"), std::string::npos);
  }
}

// The files a program keeps are all on its page, and the PNG files of
// --save-plots.
TEST(ManPage, NamesTheFilesTheProgramKeeps) {
  struct Case {
    std::string_view program;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"vortamen", {"vortamen.ses", "vortamen.ses.bak", "vortamen.prn"}},
      {"selvaran", {"selvaran.ses", "selvaran.ses.bak", "selvaran.prn"}},
      {"morvelin", {"morvelin.ses", "morvelin.ses.bak", "morvelin.prn"}},
      {"pellanor", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    std::string files;
    for (const std::string& line : Section(PageSource(c.program), "FILES")) files += line + "\n";
    for (const std::string& file : c.files) EXPECT_NE(files.find(file), std::string::npos) << file;
    EXPECT_NE(files.find(std::string(c.program) + "-_NNN_-_GRAPH_.png"), std::string::npos);
  }
}

// The exit statuses of the program and of its subcommands, each an entry of
// EXIT STATUS.
TEST(ManPage, ListsTheExitStatusesOfTheProgramAndItsSubcommands) {
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    std::set<std::string> listed;
    for (const std::string& line : Section(PageSource(program), "EXIT STATUS"))
      if (line.size() > 2 && line.front() == '*' && line.back() == '*')
        listed.insert(line.substr(1, line.size() - 2));
    EXPECT_EQ(listed, (std::set<std::string>{"0", "1", "2", "129", "130", "141", "143"}));
  }
}

// The EXAMPLE section's subcommand lines run as written (with the shell
// variables the section sets, in a folder of their own, the programs on the
// PATH), and pellanor's commands of one design describe that design: the
// netlist and the plot are of the JSON's crossover points.
TEST(ManPage, ExampleSubcommandsRunAsWritten) {
  for (std::string_view program : kPrograms) {
    SCOPED_TRACE(program);
    testing_support::TempDir dir;
    std::string path;
    for (std::string_view p : kPrograms) path += (BuildDir() / p).string() + ":";
    std::string script =
        "set -e; cd " + Quote(dir.Path().string()) + "; PATH=" + Quote(path) + "$PATH\n";
    int commands = 0;
    bool inBlock = false;
    static const std::regex assignment("^[a-z]+=.*");
    for (const std::string& line : Section(PageSource(program), "EXAMPLE")) {
      if (line.starts_with("```")) {
        inBlock = !inBlock;
        continue;
      }
      const std::string prefix = std::string(program) + " ";
      const bool subcommand =
          line.starts_with(prefix + "export ") || line.starts_with(prefix + "plot ");
      if (!inBlock || !(subcommand || std::regex_match(line, assignment))) continue;
      commands += subcommand;
      script += line + " </dev/null\n";
    }
    EXPECT_EQ(RunShell("sh -c " + Quote(script)).status, 0) << script;
    if (program != "pellanor") continue;
    EXPECT_EQ(commands, 3);
    const std::string json = ReadText(dir.Path() / "xo.json");
    EXPECT_NE(json.find("\"fL\": {\n      \"value\": 300.0"), std::string::npos)
        << json.substr(0, 400);
    EXPECT_NE(ReadText(dir.Path() / "xo.cir").find("at 300 Hz and 3000 Hz"), std::string::npos);
    // The picture is that of the same design.
    const std::string same =
        RunShell("cd " + Quote(dir.Path().string()) + " && " + Quote(ProgramPath("pellanor")) +
                 " plot --graph=B --ways=3 --order=4 --fl=300 --fh=3000 "
                 "--png=same.png && cmp -s same.png band.png && echo same")
            .output;
    EXPECT_EQ(same, "same\n");
  }
}

}  // namespace
}  // namespace install_test
