// The subcommands' command lines as getopt_long users write them: -h, an
// option's value as the next word, "--" ending the options; and the refusals
// that say what would be accepted: a graph letter the systems lack, an
// option the chosen box type has no use for.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/vortamen/export_harness.h"
#include "tests/vortamen/sweep_harness.h"

namespace vortamen_test {
namespace {

testing_support::SubcommandRun RunSubcommand(const std::string& subcommand,
                                             const std::vector<std::string>& args) {
  if (subcommand == "sweep") {
    const SweepResult r = Sweep(args);
    return {r.status, r.out, r.err};
  }
  return testing_support::RunBoxSubcommand(vortamen::ExportDefinition(), subcommand, args);
}

TEST(SubcommandArgs, GetoptFormsAndRefusalsThatSayWhatIsAccepted) {
  testing_support::TempDir dir;
  // A closed box in A, so the graph letters are those of a closed box.
  const std::string session = (dir.Path() / "closed.ses").string();
  WriteExportSession(session, {LosslessBox(vortamen::BoxKind::Closed, 20.0)});
  const std::string withSession = "--session=" + session;
  const std::string out = (dir.Path() / "out.csv").string();
  const std::string png = (dir.Path() / "out.png").string();

  struct Case {
    const char* name;
    std::string subcommand;
    std::vector<std::string> args;
    int status;
    std::string said;  // the beginning of stdout (status 0) or a part of stderr's one line
    // With status 0: a command line in the "--name=VALUE" form that writes the same.
    std::vector<std::string> sameAs = {};
  };
  const Case cases[] = {
      {"-h for export", "export", {"-h"}, 0, "Usage: vortamen export [options]\n"},
      {"-h for plot", "plot", {"--png=x.png", "-h"}, 0, "Usage: vortamen plot --graph=KEY"},
      {"-h for sweep", "sweep", {"-h"}, 0, "Usage: vortamen sweep --type="},
      {"values as the next words",
       "export",
       {withSession, "--points", "3", "--from", "20", "--to", "2000", "--systems", "a"},
       0,
       "frequency (Hz),A box magnitude (dB)",
       {withSession, "--points=3", "--from=20", "--to=2000", "--systems=A"}},
      {"a format as the next word",
       "export",
       {withSession, "--format", "zma", "--points=2"},
       0,
       "* impedance (ohm) and phase (deg)",
       {withSession, "--format=zma", "--points=2"}},
      {"sweep values as the next words",
       "sweep",
       {withSession, "--type", "vented", "--vb", "20:30:10", "--fb", "40"},
       0,
       "VB (l),fB (Hz)",
       {withSession, "--type=vented", "--vb=20:30:10", "--fb=40"}},
      {"-- ending the options", "export", {withSession, "--points=2", "--"}, 0, "frequency (Hz)"},
      {"an option after --",
       "export",
       {withSession, "--", "--points=2"},
       2,
       "unexpected argument '--points=2'"},
      {"-h after --", "export", {withSession, "--", "-h"}, 2, "unexpected argument '-h'"},
      {"a value missing at the end",
       "export",
       {withSession, "--output"},
       2,
       "--output needs a value: a file name"},
      {"an option where the value should be",
       "export",
       {withSession, "--output", "--format=csv"},
       2,
       "--output needs a value: a file name"},
      {"a wrong value as the next word",
       "export",
       {withSession, "--format", "xls"},
       2,
       "--format accepts csv|json|frd|zma, not 'xls'"},
      {"a flag takes no next word",
       "sweep",
       {"--type=vented", "--vb=20", "--exact", "1"},
       2,
       "unexpected argument '1'"},
      {"a graph letter these systems lack",
       "plot",
       {withSession, "--graph=Q", "--png=" + png},
       2,
       "--graph accepts one of ADHMPS for these systems, not 'Q'"},
      {"the vent graph of a closed box",
       "plot",
       {withSession, "--graph", "v", "--png", png},
       2,
       "--graph accepts one of ADHMPS for these systems, not 'v'"},
      {"no graph letter",
       "plot",
       {withSession, "--graph=", "--png=" + png},
       2,
       "--graph accepts one of ADHMPS for these systems, not ''"},
      {"a vent diameter for a closed box",
       "sweep",
       {withSession, "--type=closed", "--vb=20", "--vent-diameter=5"},
       2,
       "--vent-diameter is for --type=vented"},
      {"a PR area for a vented box",
       "sweep",
       {withSession, "--type=vented", "--vb=20", "--pr-area", "200"},
       2,
       "--pr-area is for --type=pr"},
      {"a vent diameter for a PR box",
       "sweep",
       {withSession, "--type=pr", "--vb=20", "--vent-diameter=5"},
       2,
       "--vent-diameter is for --type=vented"},
      {"a vent or PR loss for a closed box",
       "sweep",
       {withSession, "--type=closed", "--vb=20", "--qps=7"},
       2,
       "--qps is for --type=vented or --type=pr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.subcommand + " " + testing_support::Joined(c.args));
    const testing_support::SubcommandRun r = RunSubcommand(c.subcommand, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      // A sweep's CSV begins with its header block of comment lines.
      const std::string text = c.subcommand == "sweep" ? WithoutComments(r.out) : r.out;
      EXPECT_EQ(text.rfind(c.said, 0), 0u) << r.out.substr(0, 200);
      if (!c.sameAs.empty()) {
        EXPECT_EQ(r.out, RunSubcommand(c.subcommand, c.sameAs).out);
      }
    } else {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("vortamen " + c.subcommand + ": ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
  }
  // "--output FILE" writes the file "--output=FILE" writes.
  ASSERT_EQ(RunSubcommand("export", {withSession, "--output", out}).status, 0);
  const testing_support::SubcommandRun toStdout = RunSubcommand("export", {withSession});
  EXPECT_EQ(testing_support::ReadText(out), toStdout.out);
  // A graph letter in either case, as the PICK box takes it.
  ASSERT_EQ(RunSubcommand("plot", {withSession, "--graph", "s", "--png", png}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(png));
}

}  // namespace
}  // namespace vortamen_test
