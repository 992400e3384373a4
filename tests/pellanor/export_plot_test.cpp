// pellanor plot: the PNG of one PICK key is the file --save-plots writes
// when the program draws the same graph of the same design.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/pellanor/export_harness.h"
#include "tests/pellanor/program_harness.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;

class SavingSession : public testing_support::ProgramRun<pellanor::Program> {
 public:
  SavingSession(platform::AdapterKind adapter, const fs::path& folder)
      : ProgramRun(Config(adapter, folder)) {}

 private:
  static platform::MachineConfig Config(platform::AdapterKind adapter, const fs::path& folder) {
    platform::MachineConfig config;
    config.program = "pellanor";
    config.adapter = adapter;
    config.savePlotsDir = folder.string();
    return config;
  }
};

TEST(ExportPlot, PngIsTheSavedPlotOfTheSameGraph) {
  struct Case {
    const char* name;
    std::string keys;  // from the main menu to the graph
    std::vector<std::string> args;
    platform::AdapterKind adapter;
  };
  const Case cases[] = {
      {"combined magnitude of the start", "rm", {"--graph=M"}, platform::AdapterKind::VGA},
      {"band phase of a two-way design: the zero line",
       "o3prrS",
       {"--graph=s", "--order=3", "--reverse"},
       platform::AdapterKind::VGA},
      {"band magnitude, three-way fourth order, on EGA",
       "w3o4rB",
       {"--graph=B", "--ways=3", "--order=4", "--adapter=ega"},
       platform::AdapterKind::EGA},
      {"input impedance, cscDR, on Hercules",
       "w3o2bdri",
       {"--graph=I", "--ways=3", "--order=2", "--topology=cscDR", "--adapter=herc"},
       platform::AdapterKind::Hercules},
      {"high-pass phase, Compromise, on CGA",
       "tco4re",
       {"--graph=E", "--type=compromise", "--order=4", "--adapter=cga"},
       platform::AdapterKind::CGA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SavingSession run(c.adapter, dir.Path() / "saved");
    run.Type(" " + c.keys);
    EXPECT_FALSE(run.Go());
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(dir.Path() / "saved")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);

    const fs::path png = dir.Path() / "plot.png";
    std::vector<std::string> args = c.args;
    args.push_back("--png=" + png.string());
    const SubcommandRun r = RunPellanor("plot", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(png), ReadBytes(saved[0]));
  }
}

// Different graphs give different pictures: the comparison above is not
// between two blank screens.
TEST(ExportPlot, EachKeyDrawsItsOwnGraph) {
  TempDir dir;
  std::vector<std::vector<uint8_t>> pictures;
  for (const char* key : {"M", "P", "W", "I", "L", "A", "B", "S", "H", "E"}) {
    const fs::path png = dir.Path() / (std::string(key) + ".png");
    ASSERT_EQ(
        RunPellanor("plot", {"--ways=3", std::string("--graph=") + key, "--png=" + png.string()})
            .status,
        0);
    pictures.push_back(ReadBytes(png));
    for (size_t i = 0; i + 1 < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures.back()) << key;
  }
}

}  // namespace
}  // namespace pellanor_test
