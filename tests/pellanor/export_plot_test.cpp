// pellanor plot: the PNG of one PICK key is the file --save-plots writes
// when the program draws the same graph of the same design.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/pellanor/export_harness.h"
#include "tests/pellanor/program_harness.h"
#include "tests/support/export_run.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;

TEST(ExportPlot, PngIsTheSavedPlotOfTheSameGraph) {
  testing_support::ExpectPlotsAreTheSavedOnes(
      {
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
      },
      "",  // the program keeps no session file
      [](const testing_support::SavedPlotCase& c, platform::MachineConfig config, const fs::path&) {
        config.program = "pellanor";
        testing_support::ProgramRun<pellanor::Program> run(config);
        run.Type(" " + c.keys);
        EXPECT_FALSE(run.Go());
      },
      [](const std::vector<std::string>& args) { return RunPellanor("plot", args); });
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
