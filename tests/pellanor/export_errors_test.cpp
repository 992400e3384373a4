// pellanor export and plot on bad input: wrong command lines end with
// status 2 and one line naming the option, writing nothing; designs the
// program refuses are refused with its own words; an output that cannot be
// written ends with status 1 and leaves the old file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

#include "batch/descriptor_stream.h"
#include "batch/output.h"
#include "tests/pellanor/export_harness.h"
#include "tests/pellanor/program_harness.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

namespace fs = std::filesystem;
using platform::keys::Left;
using platform::keys::Right;
using testing_support::TempDir;

using testing_support::WrongLine;

// The line run with an output in a folder of its own (if it is refused
// with status 2) is refused writing nothing.
void ExpectRefused(const std::string& subcommand, const WrongLine& c,
                   const std::string& outputOption) {
  SCOPED_TRACE(subcommand + " " + Joined(c.args));
  TempDir dir;
  std::vector<std::string> args = c.args;
  if (c.status == 2) args.push_back(outputOption + (dir.Path() / "out").string());
  testing_support::ExpectRefused(RunPellanor(subcommand, args), "pellanor", subcommand, c,
                                 dir.Path());
}

// Wrong for both subcommands: the design options.
const WrongLine kWrongDesigns[] = {
    {{"--colour=red"}, 2, "--colour"},
    {{"stray"}, 2, "stray"},
    {{"--ways=4"}, 2, "--ways"},
    {{"--ways"}, 2, "--ways"},
    {{"--type=bessel"}, 2, "--type"},
    {{"--order=0"}, 2, "--order"},
    {{"--order=5"}, 2, "--order"},
    {{"--order=2.5"}, 2, "--order"},
    {{"--reverse=yes"}, 2, "--reverse"},
    {{"--order=4", "--reverse"}, 2, "--reverse"},  // fourth order is always Observe
    {{"--fc=20"}, 2, "--fc"},                      // the limits themselves are refused
    {{"--fc=20000"}, 2, "--fc"},
    {{"--fc=abc"}, 2, "--fc"},
    {{"--fc=nan"}, 2, "--fc"},
    {{"--fc=inf"}, 2, "--fc"},
    {{"--fl=300"}, 2, "--fl"},  // a two-way design has one crossover point
    {{"--ways=3", "--fc=1000"}, 2, "--fc"},
    {{"--ways=3", "--fl=2000", "--fh=2000"}, 2, "--fl"},
    {{"--ways=3", "--fl=3000"}, 2, "--fl"},  // above the default fH
    {{"--ways=3", "--fh=20000"}, 2, "--fh"},
    {{"--rlow=0"}, 2, "--rlow"},
    {{"--rhigh=-8"}, 2, "--rhigh"},
    {{"--rlow=100"}, 2, "--rlow"},
    // Below the loads window's smallest step of 0.01 ohm, however near 0.
    {{"--rlow=1e-320"}, 2, "--rlow accepts a number from 0.01 up to below 100, not '1e-320'"},
    {{"--rhigh=1e-310"}, 2, "--rhigh accepts a number from 0.01"},
    {{"--rlow=0.0099"}, 2, "--rlow accepts a number from 0.01"},
    {{"--ways=3", "--rmid=5e-324"}, 2, "--rmid accepts a number from 0.01"},
    {{"--rmid=8"}, 2, "--rmid"},  // no midrange in a two-way design
    {{"--topology=Cscd"}, 2, "--topology"},
    {{"--ways=3", "--topology=cscdr"}, 2, "--topology"},
    {{"--type=compromise", "--order=3"}, 2, "--order"},
    {{"--ways=3", "--type=compromise", "--order=2"}, 2, "--type"},
    {{"--peak=1"}, 2, "--peak"},  // only the compromise type has a peak
    {{"--type=compromise", "--order=2", "--peak=3.0104"}, 2, "--peak"},
    {{"--type=compromise", "--order=2", "--peak=-0.1"}, 2, "--peak"},
};

TEST(ExportErrors, WrongCommandLinesWriteNothing) {
  const WrongLine exportOnly[] = {
      {{"--format=frd"}, 2, "--format"},
      {{"--points=1"}, 2, "--points"},
      {{"--points=2.5"}, 2, "--points"},
      {{"--from=500", "--to=400"}, 2, "--from"},
      {{"--from=20000"}, 2, "--from"},  // not below the default upper end
      {{"--to=200000"}, 2, "--to"},
      {{"--output=/nonexistent-folder/x.json"}, 1, "/nonexistent-folder/x.json"},
      {{"--output=" + std::string(300, 'x')}, 1, "File name too long"},
  };
  for (const WrongLine& c : kWrongDesigns) ExpectRefused("export", c, "--output=");
  for (const WrongLine& c : exportOnly) ExpectRefused("export", c, "--output=");
}

TEST(ExportErrors, WrongPlotCommandLinesWriteNothing) {
  const WrongLine plotOnly[] = {
      {{"--graph=Q"}, 2, "--graph"},
      {{"--graph=MP"}, 2, "--graph"},
      {{"--graph=x"}, 2, "--graph"},
      {{"--graph="}, 2, "--graph"},
      {{"--graph=M", "--adapter=mda"}, 2, "--adapter"},
      {{"--graph=M", "--format=csv"}, 2, "--format"},
      {{"--graph=M", "--points=10"}, 2, "--points"},
      {{"--graph=M", "--png=/nonexistent-folder/x.png"}, 1, "/nonexistent-folder/x.png"},
      {{"--graph=M", "--png=" + std::string(300, 'x')}, 1, "File name too long"},
  };
  for (WrongLine c : kWrongDesigns) {
    c.args.insert(c.args.begin(), "--graph=M");
    ExpectRefused("plot", c, "--png=");
  }
  for (const WrongLine& c : plotOnly) ExpectRefused("plot", c, "--png=");
  // The two options it cannot do without.
  ExpectRefused("plot", {{}, 2, "--graph"}, "--png=");
  const SubcommandRun r = RunPellanor("plot", {"--graph=M"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--png"), std::string::npos) << r.err;
}

// The limits of the data windows: what they accept, the export accepts.
TEST(ExportErrors, TheWindowsLimitsAreAccepted) {
  const std::vector<std::string> lines[] = {
      {"--fc=20.1"},
      {"--fc=19999.9"},
      {"--rlow=0.01", "--rhigh=99.99"},
      {"--ways=3", "--fl=20.1", "--fh=19999.9", "--rmid=0.01"},
      {"--type=compromise", "--order=2", "--peak=0"},
      {"--type=compromise", "--order=4", "--peak=3.0103"},
      {"--order=2", "--reverse"},  // second order is Reverse anyway
  };
  for (const auto& args : lines) {
    SCOPED_TRACE(Joined(args));
    const SubcommandRun r = Export(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

// The smallest loads the window holds give a design whose every value and
// response is a number, in every order and band-pass section.
TEST(ExportErrors, TheSmallestLoadsGiveNumbersEverywhere) {
  for (const std::string ways : {"2", "3"}) {
    for (const std::string order : {"1", "2", "3", "4"}) {
      for (const std::string topology : {"trnsR", "Trns", "cscDR", "Cscd"}) {
        if (ways == "2" && topology != "trnsR") continue;
        std::vector<std::string> args{"--ways=" + ways, "--order=" + order, "--rlow=0.01",
                                      "--rhigh=0.01"};
        if (ways == "3") args.insert(args.end(), {"--rmid=0.01", "--topology=" + topology});
        SCOPED_TRACE(Joined(args));
        const SubcommandRun r = Export(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("null"), std::string::npos);
      }
    }
  }
}

// A crossover spacing the alignment cannot be built for: the program
// refuses the points in its window and, reached by a change of order or
// polarity, shows its notice in place of the values; the export refuses the
// design with that notice's words.
TEST(ExportErrors, UnbuildableDesignsRefusedWithTheProgramsWords) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string alignment;  // the keys that choose it in the three-way design
    int fL;
  };
  const Case cases[] = {
      {"second order at k = 2", {"--ways=3", "--order=2", "--fl=1000"}, "o2", 1000},
      {"third order Reverse at k = 2",
       {"--ways=3", "--order=3", "--reverse", "--fl=1000"},
       "o3pr",
       1000},
      {"fourth order at k = 4/3", {"--ways=3", "--order=4", "--fl=1500"}, "o4", 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<std::string> args = c.args;
    args.push_back("--output=" + (dir.Path() / "out.json").string());
    const SubcommandRun r = Export(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    // The plot refuses it alike.
    std::vector<std::string> plotArgs = c.args;
    plotArgs.insert(plotArgs.end(), {"--graph=M", "--png=" + (dir.Path() / "x.png").string()});
    const SubcommandRun p = RunPellanor("plot", plotArgs);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err.substr(p.err.find(':')), r.err.substr(r.err.find(':')));
    EXPECT_TRUE(fs::is_empty(dir.Path()));

    const std::string points = std::to_string(c.fL);
    // The alignment first: the window refuses the points.
    {
      Session s;
      s.Type(" w3" + c.alignment + "x").Push(Right).Push(Left).Type(points + "\r\r");
      s.Then([&] { EXPECT_EQ(s.Current().fL, 200.0); });
      s.Run();
    }
    // The points first: the notice.
    Session s;
    s.Type(" w3x").Push(Right).Push(Left).Type(points + "\r\r" + c.alignment);
    s.Then([&] {
      EXPECT_EQ(s.Current().fL, c.fL);
      std::string notice;
      for (int row = 18; row <= 20; ++row) {
        std::string line = s.Span(23, row, 34);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        while (!line.empty() && line.front() == ' ') line.erase(line.begin());
        notice += (notice.empty() ? "" : " ") + line;
      }
      EXPECT_EQ(notice.rfind("This alignment cannot be built", 0), 0u) << notice;
      EXPECT_EQ(r.err, "pellanor export: --fl and --fh: " + notice + "\n");
    });
    s.Run();
  }
}

// A write that fails leaves the file that was there untouched: the result is
// written beside it first (here that place is taken by a folder).
TEST(ExportErrors, FailedWriteKeepsTheOldFile) {
  for (const std::string format : {"json", "csv", "spice"}) {
    SCOPED_TRACE(format);
    TempDir dir;
    const fs::path out = dir.Path() / "kept";
    testing_support::WriteBytes(out, {'o', 'l', 'd'});
    fs::create_directory(batch::BesidePath(out.string()));
    const SubcommandRun r = Export({"--format=" + format, "--output=" + out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(out.string()), std::string::npos);
    EXPECT_EQ(testing_support::ReadBytes(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // And one that succeeds replaces it, with what standard output gets.
    fs::remove(batch::BesidePath(out.string()));
    EXPECT_EQ(Export({"--format=" + format, "--output=" + out.string()}).status, 0);
    const std::vector<uint8_t> written = testing_support::ReadBytes(out);
    EXPECT_EQ(std::string(written.begin(), written.end()), Export({"--format=" + format}).out);
  }
}

TEST(ExportErrors, HelpOfEachSubcommand) {
  for (const std::string sub : {"export", "plot"}) {
    SCOPED_TRACE(sub);
    const SubcommandRun r = RunPellanor(sub, {"--ways=3", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: pellanor " + sub + " ", 0), 0u) << r.out;
    for (const batch::ArgSpec& o :
         sub == "export" ? pellanor::ExportOptions() : pellanor::PlotOptions())
      EXPECT_NE(r.out.find("--" + std::string(o.name)), std::string::npos) << o.name;
  }
}

// A help text or a result that standard output cannot take (a full disk)
// is one line with the reason and status 1.
TEST(ExportErrors, FullStandardOutputIsOneLineAndStatusOne) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0) << std::strerror(errno);
  const std::vector<std::vector<std::string>> lines{
      {"export", "--help"}, {"plot", "-h"}, {"export"}, {"export", "--format=csv"}};
  for (const std::vector<std::string>& line : lines) {
    SCOPED_TRACE(Joined(line));
    std::vector<const char*> argv{"pellanor"};
    for (const std::string& a : line) argv.push_back(a.c_str());
    std::ostringstream err;
    std::optional<int> status;
    {
      batch::DescriptorStream out(full);
      status = pellanor::RunSubcommand(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "pellanor " + line[0] +
                             ": cannot write to standard output: " + std::strerror(ENOSPC) + "\n");
  }
  ::close(full);
}

// An output path that is a FIFO, a link or a device is written into as a
// shell redirection would, and what is there stays.
TEST(ExportErrors, OutputsGoWhereTheyPoint) {
  for (const std::string sub : {"export", "plot"}) {
    const bool plot = sub == "plot";
    testing_support::ExpectOutputsGoWhereTheyPoint(
        "pellanor", sub,
        [sub](const std::vector<std::string>& args) { return RunPellanor(sub, args); },
        plot ? std::vector<std::string>{"--graph=M"} : std::vector<std::string>{},
        plot ? "--png=" : "--output=", plot ? "\x89PNG" : "{");
  }
}

}  // namespace
}  // namespace pellanor_test
