// The round trip of README.md's "Designs", run with the real executables as
// a user types it: a session file converted to a design, the design edited
// and exported with a --set, converted back to a session file the program
// opens, and each conversion exact.
#include <gtest/gtest.h>

#include <string>

#include "program_help.h"
#include "shell.h"
#include "tests/support/temp_dir.h"

namespace install_test {
namespace {

TEST(Designs, RoundTripAsTheReadmeShowsIt) {
  struct Case {
    std::string_view program;
    std::string edit;  // a sed expression on the design
    std::string set;
    std::string shown;  // what the export's JSON shows of A once the set is in
  };
  const Case cases[] = {
      {"vortamen", "s/\"VB\": {\"value\": 20.01,/\"VB\": {\"value\": 30,/", "A.VB=50",
       "\"VB\": {\n          \"value\": 50.0,"},
      {"selvaran", "s/\"VB\": {\"value\": 20.01,/\"VB\": {\"value\": 30,/", "A.VBF=35",
       "\"VBF\": {\n          \"value\": 35.0,"},
      {"morvelin", "s/\"LineLength\": {\"value\": 1.2,/\"LineLength\": {\"value\": 2,/", "A.S0=300",
       "\"S0\": {\n          \"value\": 300.0,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    testing_support::TempDir dir;
    const std::string p = Quote(ProgramPath(c.program));
    const std::string ses = std::string(c.program) + ".ses";
    auto run = [&](const std::string& line) {
      return RunShell("cd " + Quote(dir.Path().string()) + " && " + line + " </dev/null");
    };
    // A design of no system: the built-in ones, as the program makes them
    // where it finds no session file.
    ASSERT_EQ(
        run("echo '{\"systems\": []}' > none.json && " + p + " convert none.json --output=" + ses)
            .status,
        0);
    EXPECT_EQ(run(p + " export --points=3 --session=" + ses).output,
              run(p + " export --points=3 --design=none.json").output);
    EXPECT_EQ(run(p + " export --session=" + ses + " --design=none.json 2>/dev/null").status, 2);

    ASSERT_EQ(run(p + " convert " + ses + " --output=box.json").status, 0);
    ASSERT_EQ(run(p + " convert box.json --output=back.ses && cmp back.ses " + ses).status, 0);
    if (c.program == "vortamen") {
      const std::string head = run("head -12 box.json").output;
      EXPECT_EQ(head,
                "{\n  \"program\": \"vortamen\",\n  \"systems\": [\n    {\n      \"system\": "
                "\"A\",\n      \"id\": \"Default\",\n      \"inputs\": {\n        \"RE\": "
                "{\"value\": 6, \"unit\": \"ohm\"},\n        \"fS\": {\"value\": 40, \"unit\": "
                "\"Hz\"},\n        \"VAS\": {\"value\": 28.3, \"unit\": \"l\"},\n        \"QES\": "
                "{\"value\": 0.399, \"unit\": \"\"},\n        \"QMS\": {\"value\": 9.35, \"unit\": "
                "\"\"},\n");
    }
    // Edited, exported with a --set, and converted back: the edit is in the
    // session file, and the session file gives the edited design back.
    ASSERT_EQ(run("cp box.json before.json && sed -i " + Quote(c.edit) +
                  " box.json && ! cmp -s box.json before.json")
                  .status,
              0);
    const CommandResult exported =
        run(p + " export --design=box.json --set " + c.set + " --format=json --points=2");
    ASSERT_EQ(exported.status, 0);
    EXPECT_NE(exported.output.find(c.shown), std::string::npos) << exported.output.substr(0, 2000);
    ASSERT_EQ(run(p + " convert box.json --output=" + ses).status, 0);
    EXPECT_EQ(run(p + " convert " + ses + " --output=again.json && cmp again.json box.json").status,
              0);
    EXPECT_NE(run("cmp -s back.ses " + ses).status, 0);
  }
}

}  // namespace
}  // namespace install_test
