// --save-plots: a finished graph written as PNG decodes back to the screen.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "platform/headless.h"
#include "platform/png.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Decodes a PNG file to 8-bit RGB with libpng's own reader.
bool ReadRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  // libpng's simplified reader needs a zeroed struct with the version set before the first call,
  // or it refuses to read.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format has to be chosen between the two read calls: PNG_IMAGE_SIZE depends on it, and the
  // finish call converts whatever the file holds to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

using testing_support::TempDir;

// The ASSERTs leave only this helper, before rgb is indexed with a size that doesn't match; the
// calling test carries on. Differing pixels are counted so that a bad image gives one failure, not
// one per pixel.
void ExpectSameImage(const platform::Framebuffer& fb, const std::string& file) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadRgb(file, w, h, rgb)) << file;
  ASSERT_EQ(w, fb.width);
  ASSERT_EQ(h, fb.height);
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are packed without padding: with w = 640, pixel (2, 1) starts at byte (640 + 2) * 3 =
      // 1926.
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      const uint32_t got = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
      wrong += got != platform::DisplayColour(fb, fb.At(x, y));
    }
  EXPECT_EQ(wrong, 0);
}

TEST(SavePlots, EachGraphBecomesANumberedPngOfTheScreen) {
  for (platform::AdapterKind kind : {platform::AdapterKind::VGA, platform::AdapterKind::Hercules}) {
    TempDir dir;
    platform::ScriptedBackend backend;
    platform::MachineConfig config;
    config.adapter = kind;
    config.program = "vortamen";
    config.savePlotsDir = (dir.Path() / "plots").string();  // made when missing
    platform::Machine machine(backend, config);
    tui::Ui ui(machine);
    graph::Graph g(ui);

    // The refused call uses up no number, as the first file saved below is still 001.
    EXPECT_EQ(g.SavePlot("M"), "");  // not in graphics mode: nothing to save
    ASSERT_TRUE(g.EnterGraphics());
    g.DrawAxes("MAGNITUDE RESPONSE", "dB  ", 0, 2, {" A  ", " B  ", "", ""});
    graph::CurvePixels a, b;
    // One curve rises and the other falls; they cross at k = 40, where both are 220.
    for (int k = 0; k < graph::kGridPoints; ++k) {
      a[k] = static_cast<int16_t>(100 + 3 * k);
      b[k] = static_cast<int16_t>(300 - 2 * k);
    }
    g.PlotCurves(2, {&a, &b});
    const std::string first = g.SavePlot("M");
    EXPECT_EQ(fs::path(first).filename(), "vortamen-001-M.png");
    ExpectSameImage(machine.Graphics(), first);

    g.Screen().Clear();
    g.DrawAxes("PHASE RESPONSE", "deg ", 2, 1, {});
    // Each of the four characters "/../" becomes an underscore, which gives p____x.
    const std::string second = g.SavePlot("p/../x");  // a key never leaves the folder
    EXPECT_EQ(fs::path(second).filename(), "vortamen-002-p____x.png");
    EXPECT_EQ(fs::path(second).parent_path(), fs::path(config.savePlotsDir));
    ExpectSameImage(machine.Graphics(), second);
    // Three calls were made, but the one outside graphics mode is not counted.
    EXPECT_EQ(g.SavedPlots(), 2);
  }
}

TEST(SavePlots, WithoutAFolderOrWithAnUnwritableOneNothingIsSaved) {
  TempDir dir;
  fs::create_directories(dir.Path());
  // A regular file stands where a parent folder is needed, so creating "sub" fails whatever the
  // user's permissions.
  const fs::path blocker = dir.Path() / "file";
  { std::ofstream(blocker) << "x"; }
  for (const std::string& folder : {std::string(), (blocker / "sub").string()}) {
    platform::ScriptedBackend backend;
    platform::MachineConfig config;
    config.savePlotsDir = folder;
    platform::Machine machine(backend, config);
    tui::Ui ui(machine);
    graph::Graph g(ui);
    ASSERT_TRUE(g.EnterGraphics());
    EXPECT_EQ(g.SavePlot("M"), "");
    EXPECT_EQ(g.SavedPlots(), 0);
    // Said once the terminal is back: nothing for no folder, one line (the
    // same failure only once) for one that takes no file.
    EXPECT_EQ(g.SavePlot("P"), "");
    EXPECT_EQ(machine.EndReports().size(), folder.empty() ? 0u : 1u);
    if (!folder.empty()) {
      // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
      // rest of the message open.
      EXPECT_EQ(machine.EndReports()[0].rfind("--save-plots: cannot write plots in " + folder, 0),
                0u)
          << machine.EndReports()[0];
    }
  }
  EXPECT_TRUE(platform::EncodePng(platform::Framebuffer{}).empty());
}

}  // namespace
