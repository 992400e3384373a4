// --driver=ID and --drivers=FILE of a box program's export and plot, checked
// against the interactive program: a driver the L key loads into each of the
// four systems, saved in a session file, gives the same export (every
// number, as text) and the same PNG as --driver gives on the session before;
// the JSON's inputs hold the library's values exactly; a driver not in the
// library, a --drivers file that cannot be read and --drivers alone are
// refused with one line.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "box/driver_library.h"
#include "box/export.h"
#include "tests/support/driver_library_keys.h"
#include "tests/support/export_run.h"

namespace testing_support {

namespace driver_option {

namespace fs = std::filesystem;

// A library with the driver "Woofer" and the session it is loaded into.
struct Setup {
  TempDir dir;
  fs::path library = dir.Path() / "drivers.json";
  fs::path before = dir.Path() / "before.ses";
  core::DriverData driver = library_keys::OddDriver("Woofer", 1.5);
};

// `Session` is the program's test run, whose session file has the program's
// name; `graph` a PICK letter every system of the built-in session has.
template <class Session>
void DriverOptionIsTheDriverTheProgramLoads(const box::BoxProgramDef& def, const char* graph) {
  Setup setup;
  library_keys::WriteLibrary(setup.library, {library_keys::OddDriver("Other", 0.0), setup.driver});
  WriteRecords(setup.before, std::vector<std::vector<uint8_t>>(4, def.defaults));
  const std::string drivers = "--drivers=" + setup.library.string();
  // Each system shown once, as the program leaves it (a system shown is
  // written back with what its windows recompute, the driver aside), and
  // the same session with the driver loaded into each by the L key.
  const auto run = [&](const fs::path& from, const fs::path& to, bool load) {
    TempDir work;
    fs::copy_file(from, work.Path() / def.sessionFile);
    Session program(work.Path());
    program.Program().SetDriverLibrary(box::SingleLibrary(setup.library.string()));
    for (const char* show : {"", "sb", "sc", "sd"}) {
      program.Type(show);
      // The driver is the second in the list, after "Other".
      if (load)
        program.Type("dl")
            .Push(platform::keys::Down)
            .Push(platform::keys::Enter)
            .Push(platform::keys::Enter);
    }
    program.Type("q");
    EXPECT_TRUE(program.Go());
    if (load)
      for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        library_keys::ExpectSameDriver(library_keys::Trimmed(program.Program().Slots()[i].driver),
                                       setup.driver);
      }
    fs::copy_file(work.Path() / def.sessionFile, to);
  };
  const fs::path shown = setup.dir.Path() / "shown.ses", loaded = setup.dir.Path() / "loaded.ses";
  run(setup.before, shown, false);
  run(shown, loaded, true);

  const SubcommandRunner exportRun = RunnerOf(def, "export");
  for (const char* format : {"--format=csv", "--format=json"}) {
    SCOPED_TRACE(format);
    const SubcommandRun want =
        exportRun({"--session=" + loaded.string(), "--systems=ABCD", format});
    const SubcommandRun got = exportRun(
        {"--session=" + shown.string(), "--systems=ABCD", format, "--driver=Woofer", drivers});
    ASSERT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.out, want.out);
  }
  // The inputs hold the library's values, to the last bit.
  const SubcommandRun json = exportRun({"--session=" + shown.string(), "--systems=ABCD",
                                        "--format=json", "--driver", "Woofer", drivers});
  const nlohmann::json j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j["systems"].size(), 4u);
  for (const nlohmann::json& s : j["systems"]) {
    EXPECT_EQ(s["id"], "Woofer");
    for (const box::LibraryField& f : box::kLibraryFields)
      EXPECT_EQ(s["inputs"][std::string(f.name)]["value"].get<double>(), setup.driver.*f.value)
          << f.name;
  }

  const SubcommandRunner plotRun = RunnerOf(def, "plot");
  const fs::path wantPng = setup.dir.Path() / "want.png", gotPng = setup.dir.Path() / "got.png";
  ASSERT_EQ(plotRun({"--session=" + loaded.string(), "--systems=AC",
                     std::string("--graph=") + graph, "--png=" + wantPng.string()})
                .status,
            0);
  const SubcommandRun plotted =
      plotRun({"--session=" + shown.string(), "--systems=AC", std::string("--graph=") + graph,
               "--png=" + gotPng.string(), "--driver=Woofer", drivers});
  ASSERT_EQ(plotted.status, 0) << plotted.err;
  EXPECT_EQ(ReadBytes(gotPng), ReadBytes(wantPng));
}

// The refusals, the same for export and plot; a bad entry elsewhere in the
// library is one line on stderr and the good driver is used.
inline void DriverOptionRefusals(const box::BoxProgramDef& def) {
  Setup setup;
  library_keys::WriteLibrary(setup.library, {setup.driver});
  const std::string session = BuiltInSession(def, setup.dir.Path());
  const std::string drivers = "--drivers=" + setup.library.string();
  const fs::path missing = setup.dir.Path() / "none.json";
  // A library cut short by an editor: no driver of it can be read, so the
  // line says what is wrong with the file, not only that the ID is not there.
  const fs::path cut = setup.dir.Path() / "cut.json";
  std::ofstream(cut, std::ios::binary) << "{\"drivers\": [{\"ID\": \"Woofer\", \"fS\": 40";
  const fs::path png = setup.dir.Path() / "p.png";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;  // after "PROGRAM SUBCOMMAND: "
  };
  const std::vector<Case> cases{
      {{"--driver=Nobody", drivers},
       2,
       "--driver accepts the ID of a driver in the library (" + setup.library.string() +
           "), not 'Nobody'"},
      {{"--driver=Woofer", "--drivers=" + missing.string()},
       1,
       missing.string() + ": cannot be read: no such file"},
      {{"--driver=Woofer", "--drivers=" + cut.string()},
       2,
       "--driver: " + cut.string() + ": not a driver library: not JSON (line 1, column 38)"},
      {{drivers}, 2, "--drivers is for --driver=ID (the library to find the driver in)"},
  };
  for (const char* sub : {"export", "plot"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sub) + " " + Joined(c.args));
      std::vector<std::string> args = c.args;
      args.push_back(session);
      if (std::string(sub) == "plot")
        args.insert(args.end(), {"--graph=M", "--png=" + png.string()});
      const SubcommandRun r = RunnerOf(def, sub)(args);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.out, "");
      const std::string prefix = std::string(def.program) + " " + sub + ": ";
      EXPECT_EQ(r.err, prefix + c.line + "\n");
      EXPECT_FALSE(fs::exists(png));
    }
  }
  // A bad entry beside the good one.
  const std::string text = ReadText(setup.library);
  std::ofstream(setup.library, std::ios::binary)
      << text.substr(0, text.rfind(']')) << ", {\"ID\": \"Broken\"}]}\n";
  const SubcommandRun r = RunnerOf(def, "export")({session, "--driver=Woofer", drivers});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, std::string(def.program) + " export: " + setup.library.string() +
                       ": driver 2 (\"Broken\"): fS is missing; left out\n");
  // That entry's own ID: its problem is the one line.
  const SubcommandRun broken = RunnerOf(def, "export")({session, "--driver=Broken", drivers});
  EXPECT_EQ(broken.status, 2);
  EXPECT_EQ(broken.out, "");
  EXPECT_EQ(broken.err, std::string(def.program) + " export: --driver: " + setup.library.string() +
                            ": driver 2 (\"Broken\"): fS is missing; left out\n");
}

}  // namespace driver_option

}  // namespace testing_support
