// The command line all programs share: every option, its value, the errors
// a new user meets (an option without its value, an argument a program does
// not take) and the help and version texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/options.h"

namespace {

using platform::AdapterKind;
using platform::GraphicsMethod;
using platform::ParsedCommandLine;
using platform::PrinterEncoding;
using platform::ProgramInfo;

// The constants from here to kWithSubcommands are the program descriptions the tests parse
// against, each differing in what it accepts. kBox leaves the later fields at their defaults, and
// the tests expect it to have a printer, a session file and no argument.
const ProgramInfo kBox{"vortamen", "Designs boxes.", "vortamen.ses", "", "1.2, 1991"};
const ProgramInfo kWithArgument{"selvaran",
                                "Designs band-pass boxes.",
                                "selvaran.ses",
                                "[d]",
                                "",
                                true,
                                "a first argument beginning with d skips the title box"};
// The empty session file name and the closing false take options away. The tests expect --session,
// --printer and --printer-encoding to be refused as unknown options, and --session and --printer
// to be absent from the help.
const ProgramInfo kNoPrinter{"pellanor", "Computes crossovers.", "", "", "3.1, 1990", false};
// The plot summary is long on purpose. Its text starts after 26 columns, and up to "file, a" it is
// 47 characters, which makes 73; a space and "summary" would make 81, so the help has to break
// there and indent the rest by 26.
constexpr platform::Subcommand kSubcommands[] = {
    {"export", "[options]", "writes the curves"},
    {"plot", "--graph=KEY --png=FILE [options]",
     "writes the graph of one letter as a PNG file, a summary long enough to be wrapped at "
     "eighty columns"},
};
// This program takes both an argument and subcommands, so the parser must tell a misplaced
// subcommand name from an ordinary word.
const ProgramInfo kWithSubcommands{
    "selvaran", "Designs band-pass boxes.", "selvaran.ses", "[d]", "",
    true,       "skips the title box",      kSubcommands};

// The parser's result with everything it wrote to its two streams, so that a test can check that a
// message went to one and left the other empty.
struct Parsed {
  ParsedCommandLine r;
  std::string out, err;
};

// Runs the parser as a program's main would, but with string streams in place of the console. A
// null noColor stands for an unset NO_COLOR and "" for one that is set but empty, so no test
// depends on the real environment.
Parsed Parse(const ProgramInfo& info, std::vector<const char*> args,
             const char* noColor = nullptr) {
  // The parser expects the program name in front, as in argv. The pointer is used as a C string,
  // so info.name must end in a null character, as the literals above do. args is a copy, so the
  // caller's list stays as it was.
  args.insert(args.begin(), info.name.data());
  std::ostringstream out, err;
  Parsed run;
  run.r = platform::ParseCommandLine(static_cast<int>(args.size()), args.data(), info, noColor, out,
                                     err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(CommandLine, OptionsAndTheirValues) {
  const Parsed plain = Parse(kBox, {});
  EXPECT_EQ(plain.r.action, ParsedCommandLine::Action::Run);
  EXPECT_EQ(plain.r.options.adapter, AdapterKind::VGA);
  // No field of kBox holds this name; the parser supplies it when --printer is not given.
  EXPECT_EQ(plain.r.options.printerPath, "vortamen.prn");
  EXPECT_FALSE(plain.r.options.noColour);

  // The adapter and printer path given here differ from the defaults checked above, so an option
  // that was accepted but ignored would fail.
  const Parsed all = Parse(kBox, {"--adapter=herc", "--graphics=none", "--printer=/dev/null",
                                  "--printer-encoding=cp437", "--save-plots=plots"});
  EXPECT_EQ(all.r.action, ParsedCommandLine::Action::Run);
  EXPECT_EQ(all.r.options.adapter, AdapterKind::Hercules);
  EXPECT_EQ(all.r.options.graphics, GraphicsMethod::None);
  EXPECT_EQ(all.r.options.printerPath, "/dev/null");
  EXPECT_EQ(all.r.options.printerEncoding, PrinterEncoding::Cp437);
  EXPECT_EQ(all.r.options.savePlotsDir, "plots");

  // NO_COLOR chooses the monochrome display, and no colour in graphs, unless
  // an adapter is named.
  const Parsed noColour = Parse(kBox, {}, "1");
  EXPECT_EQ(noColour.r.options.adapter, AdapterKind::VGAMono);
  EXPECT_TRUE(noColour.r.options.noColour);
  const Parsed named = Parse(kBox, {"--adapter=ega"}, "1");
  EXPECT_EQ(named.r.options.adapter, AdapterKind::EGA);
  EXPECT_FALSE(named.r.options.noColour);
  EXPECT_FALSE(Parse(kBox, {}, "").r.options.noColour);  // set but empty: not in force

  // An option may follow the argument: args must hold "d" alone, without the adapter option.
  const Parsed first = Parse(kWithArgument, {"d", "--adapter=cga"});
  EXPECT_EQ(first.r.action, ParsedCommandLine::Action::Run);
  EXPECT_EQ(first.r.options.args, std::vector<std::string>{"d"});
  // After "--" a word with a leading dash is an argument, and the "--" itself is not kept.
  const Parsed afterDashes = Parse(kWithArgument, {"--", "-d"});
  EXPECT_EQ(afterDashes.r.options.args, std::vector<std::string>{"-d"});
}

TEST(CommandLine, EveryMistakeIsOneLineAndStatusTwo) {
  struct Case {
    const char* name;
    const ProgramInfo& info;
    std::vector<const char*> args;
    std::string err;  // the whole line
  };
  // A missing value and an empty one must give the same message. In the kWithSubcommands rows a
  // known subcommand name in the wrong place gets a hint with its usage from kSubcommands, while
  // the "x" given to kWithArgument is merely unexpected.
  const Case cases[] = {
      {"unknown option", kBox, {"--bogus"}, "vortamen: unknown option '--bogus' (try --help)\n"},
      {"unknown short option", kBox, {"-x"}, "vortamen: unknown option '-x' (try --help)\n"},
      {"adapter without a value",
       kBox,
       {"--adapter"},
       "vortamen: --adapter needs a value: cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda "
       "(try --help)\n"},
      {"adapter with an empty value",
       kBox,
       {"--adapter="},
       "vortamen: --adapter needs a value: cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda "
       "(try --help)\n"},
      {"graphics without a value",
       kBox,
       {"--graphics"},
       "vortamen: --graphics needs a value: sixel|kitty|text|none (try --help)\n"},
      {"plot folder without a value",
       kBox,
       {"--save-plots"},
       "vortamen: --save-plots needs a value: a folder (try --help)\n"},
      {"printer without a value",
       kBox,
       {"--printer="},
       "vortamen: --printer needs a value: a file or device (try --help)\n"},
      {"encoding without a value",
       kBox,
       {"--printer-encoding"},
       "vortamen: --printer-encoding needs a value: utf8|cp437 (try --help)\n"},
      {"unknown adapter",
       kBox,
       {"--adapter=xga"},
       "vortamen: unknown adapter 'xga', expected "
       "cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda (try --help)\n"},
      {"unknown graphics method",
       kBox,
       {"--graphics=vt"},
       "vortamen: unknown graphics method 'vt', expected sixel|kitty|text|none (try --help)\n"},
      {"unknown encoding",
       kBox,
       {"--printer-encoding=latin1"},
       "vortamen: unknown printer encoding 'latin1', expected utf8|cp437 (try --help)\n"},
      {"a value for a flag",
       kBox,
       {"--help=yes"},
       "vortamen: --help takes no value (try --help)\n"},
      {"an argument the program does not take",
       kBox,
       {"d"},
       "vortamen: unexpected argument 'd' (try --help)\n"},
      {"a second argument",
       kWithArgument,
       {"d", "x"},
       "selvaran: unexpected argument 'x' (try --help)\n"},
      {"a subcommand after an option",
       kWithSubcommands,
       {"--adapter=ega", "plot"},
       "selvaran: the subcommand 'plot' comes first: selvaran plot --graph=KEY --png=FILE "
       "[options] (try --help)\n"},
      {"a subcommand as the second argument",
       kWithSubcommands,
       {"d", "export"},
       "selvaran: the subcommand 'export' comes first: selvaran export [options] (try --help)\n"},
      {"a printer for a program without a screen print",
       kNoPrinter,
       {"--printer=/dev/null"},
       "pellanor: unknown option '--printer=/dev/null' (try --help)\n"},
      {"an encoding for a program without a screen print",
       kNoPrinter,
       {"--printer-encoding=cp437"},
       "pellanor: unknown option '--printer-encoding=cp437' (try --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed run = Parse(c.info, c.args);
    EXPECT_EQ(run.r.action, ParsedCommandLine::Action::Exit);
    EXPECT_EQ(run.r.exitStatus, 2);
    // The whole text is compared, so an additional line or a missing line end fails as well.
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(CommandLine, HelpFitsEightyColumnsAndShowsWhatTheProgramTakes) {
  struct Case {
    const ProgramInfo& info;
    // Pieces of text the help must and must not contain. A piece with line ends in it also fixes
    // the order and layout of neighbouring lines.
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {kBox,
       {"Usage: vortamen [options]\n", "  -h, --help ", "  --printer=PATH ", "vortamen.prn",
        "Session file: vortamen.ses in the current directory",
        "cga|ega64|ega|egamono|vga|vgamono|mcga|herc|mda"},
       {"Argument:"}},
      {kWithArgument,
       {"Usage: selvaran [options] [d]\n", "Argument:\n  a first argument beginning with d"},
       {}},
      {kNoPrinter,
       {"Usage: pellanor [options]\n", "Session file: none"},
       {"--printer", "Subcommands"}},
      {kWithSubcommands,
       {"Usage: selvaran [options] [d]\n"
        "       selvaran export [options]\n"
        "       selvaran plot --graph=KEY --png=FILE [options]\nDesigns band-pass boxes.\n",
        "\nSubcommands (selvaran SUBCOMMAND --help shows its options):\n"
        "  export                  writes the curves\n"
        "  plot                    writes the graph of one letter as a PNG file, a\n"
        "                          summary long enough to be wrapped at eighty columns\n"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info.name);
    for (const char* flag : {"--help", "-h"}) {
      const Parsed run = Parse(c.info, {flag});
      EXPECT_EQ(run.r.action, ParsedCommandLine::Action::Exit);
      EXPECT_EQ(run.r.exitStatus, 0);
      EXPECT_TRUE(run.err.empty());
      // Both flags must print exactly HelpText, so the checks on `help` below hold for either
      // spelling.
      EXPECT_EQ(run.out, platform::HelpText(c.info));
    }
    const std::string help = platform::HelpText(c.info);
    std::istringstream lines(help);
    // getline drops the line end, so exactly 80 characters still pass. size() counts bytes, which
    // equals columns only while the help is plain ASCII.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    for (const std::string& p : c.present) EXPECT_NE(help.find(p), std::string::npos) << p;
    for (const std::string& a : c.absent) EXPECT_EQ(help.find(a), std::string::npos) << a;
  }
}

// The part in parentheses comes from the last field kBox sets. kWithArgument leaves that field
// empty, and its version line then ends after the suite version.
TEST(CommandLine, VersionNamesTheSuiteAndTheScreens) {
  const Parsed box = Parse(kBox, {"--version"});
  EXPECT_EQ(box.r.exitStatus, 0);
  EXPECT_EQ(box.out, std::string("vortamen ") + SUITE_VERSION + " (screens of v. 1.2, 1991)\n");
  EXPECT_EQ(Parse(kWithArgument, {"--version"}).out,
            std::string("selvaran ") + SUITE_VERSION + "\n");
}

}  // namespace

namespace {

// --session names the session file of a program that keeps one; a program
// without one does not take it.
TEST(CommandLine, SessionFile) {
  // Without the option the path is the session file name in the ProgramInfo.
  EXPECT_EQ(Parse(kBox, {}).r.options.sessionPath, "vortamen.ses");
  const Parsed other = Parse(kWithArgument, {"--session=/tmp/other.ses", "d"});
  EXPECT_EQ(other.r.action, ParsedCommandLine::Action::Run);
  EXPECT_EQ(other.r.options.sessionPath, "/tmp/other.ses");
  EXPECT_EQ(Parse(kBox, {"--session"}).err,
            "vortamen: --session needs a value: a file (try --help)\n");
  const Parsed none = Parse(kNoPrinter, {"--session=x.ses"});
  EXPECT_EQ(none.r.exitStatus, 2);
  EXPECT_EQ(none.err, "pellanor: unknown option '--session=x.ses' (try --help)\n");
  EXPECT_NE(Parse(kBox, {"--help"}).out.find("--session=FILE"), std::string::npos);
  // This searches for the bare "--session", shorter than the text above, so that any mention of
  // the option fails.
  EXPECT_EQ(Parse(kNoPrinter, {"--help"}).out.find("--session"), std::string::npos);
}

}  // namespace

namespace {

// A program's own options: parsed by the shared parser, their last value
// handed over, checked by the program's test of a value, listed in --help.
bool TwoNamesAtMost(std::string_view v) {
  // Only commas are counted: "b.frd,b.zma" has one and passes, "a,b,c" has two and is refused. An
  // empty value has none and would pass here, but the tests expect it to be reported as a missing
  // value instead.
  return std::count(v.begin(), v.end(), ',') <= 1;
}
// "FRD or FRD,ZMA" is the wording of the error messages and "FRD[,ZMA]" that of the help. The two
// zeros stand where an Integer option has its range, and the false before TwoNamesAtMost marks an
// option that is not repeated, so its last value counts.
constexpr platform::ArgSpec kOwnOptions[] = {
    {"woofer", platform::ArgKind::Word, 0, 0, "FRD or FRD,ZMA", "the woofer's files", "FRD[,ZMA]",
     false, TwoNamesAtMost},
    {"zobel", platform::ArgKind::Flag, 0, 0, "", "connect the Zobels"},
};
// Like kNoPrinter, but with options of its own. The fields go by position, so the empty argument
// help and the empty subcommand list must stay for kOwnOptions to reach its field.
const ProgramInfo kWithOwnOptions{
    "pellanor", "Computes crossovers.", "", "", "3.1, 1990", false, "", {}, kOwnOptions};

TEST(CommandLine, ProgramOptions) {
  const Parsed none = Parse(kWithOwnOptions, {"--adapter=ega"});
  EXPECT_EQ(none.r.action, ParsedCommandLine::Action::Run);
  EXPECT_TRUE(none.r.options.programOptions.empty());
  // A null pointer means the option was not given. A flag that was given yields a pointer to an
  // empty string, as --zobel does below, so callers must test the pointer and not the text.
  EXPECT_EQ(none.r.options.ProgramOptionValue("woofer"), nullptr);

  const Parsed given = Parse(
      kWithOwnOptions, {"--woofer=a.frd", "--zobel", "--woofer=b.frd,b.zma", "--adapter=ega"});
  EXPECT_EQ(given.r.action, ParsedCommandLine::Action::Run);
  EXPECT_EQ(given.r.options.adapter, AdapterKind::EGA);
  ASSERT_NE(given.r.options.ProgramOptionValue("woofer"), nullptr);
  EXPECT_EQ(*given.r.options.ProgramOptionValue("woofer"), "b.frd,b.zma");  // the last one
  ASSERT_NE(given.r.options.ProgramOptionValue("zobel"), nullptr);
  EXPECT_EQ(*given.r.options.ProgramOptionValue("zobel"), "");
  // Two and not four: the repeated --woofer leaves one entry, and the shared --adapter is not
  // counted among the program's own options.
  EXPECT_EQ(given.r.options.programOptions.size(), 2u);

  struct Case {
    std::vector<const char*> args;
    std::string err;
  };
  const Case mistakes[] = {
      {{"--woofer"}, "pellanor: --woofer needs a value: FRD or FRD,ZMA (try --help)\n"},
      {{"--woofer="}, "pellanor: --woofer needs a value: FRD or FRD,ZMA (try --help)\n"},
      {{"--woofer=a,b,c"}, "pellanor: --woofer accepts FRD or FRD,ZMA, not 'a,b,c' (try --help)\n"},
      {{"--zobel=yes"}, "pellanor: --zobel takes no value (try --help)\n"},
      {{"--mid=a.frd"}, "pellanor: unknown option '--mid=a.frd' (try --help)\n"},
  };
  for (const Case& c : mistakes) {
    // front() needs at least one word in each row of the table.
    SCOPED_TRACE(c.args.front());
    const Parsed run = Parse(kWithOwnOptions, c.args);
    EXPECT_EQ(run.r.action, ParsedCommandLine::Action::Exit);
    EXPECT_EQ(run.r.exitStatus, 2);
    EXPECT_EQ(run.err, c.err);
  }
  // Another program does not take them.
  EXPECT_EQ(Parse(kNoPrinter, {"--zobel"}).r.exitStatus, 2);

  const std::string help = platform::HelpText(kWithOwnOptions);
  // The line ends on both sides fix the whole line, including the padding: 2 spaces, 18 characters
  // of option and 6 spaces put the description after 26 columns, as for the subcommands.
  EXPECT_NE(help.find("\n  --woofer=FRD[,ZMA]      the woofer's files\n"), std::string::npos)
      << help;
  EXPECT_NE(help.find("\n  --zobel                 connect the Zobels\n"), std::string::npos)
      << help;
}

}  // namespace
