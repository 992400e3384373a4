// vortamen's CSV export of many frequencies, made in blocks of rows on
// several threads, is the same text as the table written row by row from
// each system's curves on the whole grid, for any number of threads and at
// every block boundary; a write failing part of the way keeps the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch/args.h"
#include "box/export_csv.h"
#include "tests/vortamen/export_harness.h"

namespace vortamen_test {
namespace {

namespace fs = std::filesystem;
using vortamen::BoxKind;

// The four kinds of system the export meets: the default PR box, a vented
// and a closed box, and the PR box with a third-order equalizer.
std::vector<box::ExportSource> FourSources() {
  std::vector<vortamen::SystemSlot> slots(4, vortamen::DefaultSystem());
  slots[1].BoxType = static_cast<uint8_t>(BoxKind::Vented);
  slots[2].BoxType = static_cast<uint8_t>(BoxKind::Closed);
  slots[3].eq.EqOrder = 3;
  std::vector<box::ExportSource> sources;
  for (const auto& s : slots) sources.push_back(vortamen::ExportSourceOf(s));
  return sources;
}

// The table as one text from the curves on the whole grid.
std::string RowByRow(const std::vector<box::ExportSource>& sources, const std::string& letters,
                     const std::vector<double>& grid, double V) {
  std::vector<std::vector<box::ExportCurve>> curves;
  for (const auto& s : sources) curves.push_back(box::SystemCurvesOn(s, grid, V));
  std::string text = "frequency (Hz)";
  for (size_t i = 0; i < curves.size(); ++i)
    for (const auto& c : curves[i])
      text += "," + std::string(1, letters[i]) + " " + c.name + " (" + c.unit + ")";
  text += "\n";
  for (size_t k = 0; k < grid.size(); ++k) {
    text += batch::FormatNumber(grid[k]);
    for (const auto& system : curves) {
      for (const auto& c : system) {
        text += ",";
        if (std::isfinite(c.values[k])) text += batch::FormatNumber(c.values[k]);
      }
    }
    text += "\n";
  }
  return text;
}

// The table as the export writes it to a stream.
std::string Written(const std::vector<box::ExportSource>& sources, const std::string& letters,
                    const std::vector<double>& grid, double V, size_t threads) {
  std::ostringstream out;
  batch::ResultFile file("", out);
  box::WriteCsvOfSystems(file, sources, letters, grid, V, threads);
  EXPECT_EQ(file.Commit(), "");
  return out.str();
}

std::vector<double> LogGrid(size_t n, double from, double to) {
  std::vector<double> grid(n);
  for (size_t k = 0; k < n; ++k)
    grid[k] = from * std::pow(to / from, static_cast<double>(k) / static_cast<double>(n - 1));
  return grid;
}

TEST(ExportBlocks, SameTextForAnyNumberOfThreads) {
  const auto sources = FourSources();
  const std::string letters = "ABCD";
  struct Case {
    const char* name;
    size_t points;
  };
  // Fewer rows than one block, exactly one, one more, and many blocks with
  // a short last one.
  const Case cases[] = {{"two", 2}, {"one block", 260}, {"one past", 261}, {"many", 2345}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> grid = LogGrid(c.points, 3.0, 20000.0);
    const std::string expected = RowByRow(sources, letters, grid, 8.0);
    for (size_t threads : {1, 2, 5}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(Written(sources, letters, grid, 8.0, threads), expected);
    }
  }
}

TEST(ExportBlocks, WholeExportIsTheRowByRowTable) {
  testing_support::TempDir dir;
  const fs::path ses = dir.Path() / "four.ses";
  std::vector<vortamen::SystemSlot> slots(4, vortamen::DefaultSystem());
  slots[1].BoxType = static_cast<uint8_t>(BoxKind::Vented);
  slots[2].BoxType = static_cast<uint8_t>(BoxKind::Closed);
  slots[3].eq.EqOrder = 3;
  WriteExportSession(ses, slots);
  const fs::path out = dir.Path() / "out.csv";
  const ExportRun r = Export({"--session=" + ses.string(), "--systems=DBCA", "--points=1300",
                              "--from=5", "--to=900", "--watts=20", "--output=" + out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  batch::Args args;
  args.Values() = {{"points", "1300"}, {"from", "5"}, {"to", "900"}};
  const std::vector<double> grid = box::ExportGrid(args);
  const double V = std::sqrt(20.0 * vortamen::DefaultSystem().driver.RE);
  const auto bytes = testing_support::ReadBytes(out);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), RowByRow(FourSources(), "ABCD", grid, V));
}

// A write that fails part of the way through a large table (here at a file
// size limit) ends with one line and status 1, leaves the file that was
// there as it was and no partial file beside it.
TEST(ExportBlocks, WriteFailingMidwayKeepsTheOldFile) {
  testing_support::TempDir dir;
  const fs::path out = dir.Path() / "kept.csv";
  testing_support::WriteBytes(out, {'o', 'l', 'd'});
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &before), 0);
  rlimit limit{}, saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  limit = saved;
  limit.rlim_cur = 200000;  // a few blocks of the table
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const testing_support::TempDir sessionDir;
  const ExportRun r = Export({BuiltInSession(sessionDir.Path()), "--systems=ABCD", "--points=10000",
                              "--output=" + out.string()});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find(out.string()), std::string::npos) << r.err;
  EXPECT_EQ(testing_support::ReadBytes(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u) << "a partial file was left beside the old one";
}

}  // namespace
}  // namespace vortamen_test
