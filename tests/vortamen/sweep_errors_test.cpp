// vortamen sweep on wrong command lines: status 2, one line on standard
// error naming the option, nothing on standard output, no file written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/support/export_run.h"
#include "tests/support/temp_dir.h"
#include "tests/vortamen/sweep_harness.h"
#include "vortamen/export.h"

namespace vortamen_test {
namespace {

namespace fs = std::filesystem;

// Runs the sweep with refused, edge-case and accepted command lines and checks the exit status
// together with both output streams. Most tests go through Sweep, which runs the command
// in-process on string streams; the full-disk test starts the executable instead, because it needs
// a real standard output that fails. Status 2 stands for a wrong command line, 1 for a bad session
// or failed output and 0 for success. Each test makes its own temporary directories, so the tests
// can run in any order.
TEST(SweepErrors, WrongCommandLinesWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    // For a missing option this is the one that should have been given, and for a stray word the
    // word itself.
    std::string mention;  // the option the line names
  };
  // Each row carries one fault, so the option named can be tied to it. Some depend on exact
  // numbers: 0:9999:0.001 is 9,999,001 values, just under ten million, so each of the three ranges
  // passes alone and only their product is refused. Likewise 60 W lies below the session's PE of
  // 80 W and is refused only because --pe=50 lowers the limit.
  const Case cases[] = {
      {{"--vb=10:20:5"}, "--type"},
      {{"--type=vented"}, "--vb"},
      {{"--type=box", "--vb=10"}, "--type"},
      {{"--type=vented", "--vb=10:20"}, "--vb"},
      {{"--type=vented", "--vb=10:20:0"}, "--vb"},
      {{"--type=vented", "--vb=10:20:-1"}, "--vb"},
      {{"--type=vented", "--vb=20:10:1"}, "--vb"},
      {{"--type=vented", "--vb=10:10000:10"}, "--vb"},  // above the window's 9999.99
      {{"--type=vented", "--vb=-1:10:1"}, "--vb"},
      {{"--type=vented", "--vb=nan"}, "--vb"},
      {{"--type=vented", "--vb=1:inf:1"}, "--vb"},
      {{"--type=vented", "--vb=0:9999:0.0001"}, "--vb"},  // more than ten million values
      {{"--type=vented", "--vb=a:b:c"}, "--vb"},
      // Ten million values each, 10^21 designs together.
      {{"--type=pr", "--vb=0:9999:0.001", "--fp=0:9999:0.001", "--vp=0:9999:0.001"}, "--vp"},
      {{"--type=vented", "--vb=10", "--fb=10000"}, "--fb"},
      {{"--type=closed", "--vb=10", "--fb=40"}, "--fb"},
      {{"--type=pr", "--vb=10", "--fb=40"}, "--fb"},
      {{"--type=vented", "--vb=10", "--fp=40"}, "--fp"},
      {{"--type=closed", "--vb=10", "--vp=40"}, "--vp"},
      {{"--type=closed", "--vb=10", "--vent-diameter=5"}, "--vent-diameter"},
      {{"--type=closed", "--vb=10", "--pr-area=200"}, "--pr-area"},
      {{"--type=closed", "--vb=10", "--qps=7"}, "--qps"},
      {{"--type=vented", "--vb=10", "--pr-area=200"}, "--pr-area"},
      {{"--type=pr", "--vb=10", "--vent-diameter=5"}, "--vent-diameter"},
      {{"--type=vented", "--vb=10", "--qes=100"}, "--qes"},
      {{"--type=vented", "--vb=10", "--qas=-1"}, "--qas"},
      {{"--type=vented", "--vb=10", "--vent-diameter=1000"}, "--vent-diameter"},
      {{"--type=vented", "--vb=10", "--dmp=100"}, "--dmp"},  // above the window's 99.9999
      {{"--type=vented", "--vb=10", "--eq-order=4"}, "--eq-order"},
      {{"--type=vented", "--vb=10", "--eq-order=1.5"}, "--eq-order"},
      {{"--type=vented", "--vb=10", "--watts=81"}, "--watts"},  // above the PE of 80 W
      {{"--type=vented", "--vb=10", "--pe=50", "--watts=60"}, "--watts"},
      {{"--type=vented", "--vb=10", "--watts=0"}, "--watts"},
      {{"--type=vented", "--vb=10", "--format=xml"}, "--format"},
      {{"--type=vented", "--vb=10", "--top=0"}, "--top"},
      {{"--type=vented", "--vb=10", "--by=f3"}, "--by"},  // without --top
      {{"--type=vented", "--vb=10", "--top=3", "--by=price"}, "--by"},
      {{"--type=vented", "--vb=10", "--jobs=0"}, "--jobs"},
      {{"--type=vented", "--vb=10", "--system=E"}, "--system"},
      {{"--type=vented", "--vb=10", "--system=AB"}, "--system"},
      {{"--type=vented", "--vb=10", "--exact=1"}, "--exact"},
      {{"--type=vented", "--vb=10", "--colour=red"}, "--colour"},
      {{"--type=vented", "--vb=10", "stray"}, "stray"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    testing_support::TempDir dir, sessionDir;
    std::vector<std::string> args = c.args;
    args.push_back(BuiltInSession(sessionDir.Path()));
    const SweepResult r = Sweep(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // rfind with position 0 matches only at the very start, so this is a "starts with" check;
    // together with the single newline counted above it rules out a second message.
    EXPECT_EQ(r.err.rfind("vortamen sweep: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(dir.Path())) << "a file was written";
  }
}

// An argument quoted in the error line never reaches the terminal with its
// control characters.
TEST(SweepErrors, ControlCharactersAreNotWritten) {
  testing_support::TempDir dir;
  const std::string session = "--session=" + (dir.Path() / "v.ses").string();
  // The control characters sit in an option name, in a value and in a stray word, since each is
  // quoted by a different refusal. A \x escape takes in every hex digit that follows, so the
  // character after it must not be one: \x7f followed by "l" works, followed by "a" it would not.
  for (const std::string& bad :
       {std::string("--co\x7flour\x1b[2J=1"), std::string("--vb=1\x1b]0;x\x07:2:1"),
        std::string("stray\r\x1b[H")}) {
    const SweepResult r = Sweep({"--type=vented", bad, session});
    EXPECT_EQ(r.status, 2);
    // Must stop the test here, as back() on an empty string is undefined.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.back(), '\n');
    // Leaves out the last byte, the newline that ends the line and is itself below 0x20.
    for (size_t i = 0; i + 1 < r.err.size(); ++i) {
      // Where char is signed, bytes from 0x80 up would be negative and fail the comparison with
      // 0x20.
      const auto c = static_cast<unsigned char>(r.err[i]);
      EXPECT_TRUE(c >= 0x20 && c != 0x7f) << "byte " << i << " of " << r.err;
    }
  }
}

// The edges of the ranges are accepted.
TEST(SweepErrors, RangeEdgesAreAccepted) {
  testing_support::TempDir dir;
  const std::string session = BuiltInSession(dir.Path());
  const std::vector<uint8_t> before = testing_support::ReadBytes(dir.Path() / "built-in.ses");
  // These sit just inside limits whose outer side is refused above: 9999.99 against 10000,
  // equalizer order 3 against 4, 0.1 W against 0. The --fb step equals the whole span, so that
  // range is just its two ends.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--type=vented", "--vb=9999.99", "--fb=0:9999.99:9999.99"},
           {"--type=pr", "--vb=0", "--fp=9999.99", "--vp=9999.99", "--pr-area=9999.9"},
           {"--type=closed", "--vb=5", "--qas=99999.9", "--qls=0", "--dmp=9.9999", "--eq-order=3",
            "--watts=0.1"},
       }) {
    std::vector<std::string> a = args;
    a.push_back(session);
    const SweepResult r = Sweep(a);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  // Compared once after the loop, so a write by any of the three runs shows.
  EXPECT_EQ(testing_support::ReadBytes(dir.Path() / "built-in.ses"), before)
      << "the session file was written";
}

TEST(SweepErrors, HelpListsTheOptions) {
  // Neither --type nor --vb is given, though a sweep needs both; help has to be answered before
  // they are asked for.
  const SweepResult r = Sweep({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage: vortamen sweep --type=closed|vented|pr --vb=FROM:TO:STEP", 0), 0u);
  // Takes the names from the program's own option table, so an option added there must also appear
  // in the help text.
  for (const batch::ArgSpec& s : vortamen::SweepOptions())
    EXPECT_NE(r.out.find("--" + std::string(s.name)), std::string::npos) << s.name;
  for (const std::string& line :
       {std::string("--vb=FROM:TO:STEP"), std::string("from 0 to 9999.99")})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

// The sweep reads its session file as export does: a file that is not a
// whole vortamen session stops it with one line (status 1).
TEST(SweepErrors, SessionMustBeAWholeOneOfVortamen) {
  const box::BoxProgramDef def = vortamen::ExportDefinition();
  // Turns the result into the type the shared session checks expect from a runner.
  const auto sweep = [](const std::vector<std::string>& args) {
    const SweepResult r = Sweep(args);
    return testing_support::SubcommandRun{r.status, r.out, r.err};
  };
  testing_support::ExpectBadSessionsRefused(def, "sweep", sweep, {"--type=closed", "--vb=10"});
  testing_support::ExpectDefaultSessionChecked(def, {{"sweep", "--type=closed", "--vb=10"}});
}

// Rows that cannot be written (a full disk) end the sweep with one line
// saying why, status 1; so does an export to standard output.
TEST(SweepErrors, FullDiskSaysWhy) {
  // The sweep has 191 volumes times 41 tunings, 7831 designs, so there is far more output than a
  // few lines held in a buffer.
  for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
           {"sweep", "--type=vented", "--vb=10:200:1", "--fb=20:60:1"},
           {"export", "--points=2000"},
       }) {
    SCOPED_TRACE(line[0]);
    testing_support::TempDir dir;
    // Writes to /dev/full fail with ENOSPC, as on a full disk.
    const testing_support::SubcommandRun r =
        testing_support::RunExecutable("vortamen", dir.Path(), line, "/dev/full");
    EXPECT_EQ(r.status, 1);
    // The reason is built with strerror, so the expected text follows the C library's wording.
    EXPECT_EQ(r.err, "vortamen " + line[0] +
                         ": cannot write to standard output: " + std::strerror(ENOSPC) + "\n");
  }
}

}  // namespace
}  // namespace vortamen_test
