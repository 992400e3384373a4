// --save-plots: each finished graph also goes to a PNG file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "graph/graph.h"
#include "platform/png.h"

namespace graph {
namespace {

// Keeps a name part to letters, digits, '-' and '_', so no key or program
// name can leave the folder or make an awkward file name.
std::string SafeName(std::string_view text) {
  std::string out;
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    out += ok ? c : '_';
  }
  return out.empty() ? "graph" : out;
}

}  // namespace

std::string Graph::SavePlot(std::string_view key) {
  platform::Machine& m = ui_.Machine();
  const std::string& dir = m.Config().savePlotsDir;
  if (dir.empty() || !m.InGraphicsMode()) return {};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  char number[16];
  std::snprintf(number, sizeof number, "%03d", savedPlots_ + 1);
  const std::string name =
      SafeName(m.Config().program) + "-" + number + "-" + SafeName(key) + ".png";
  const std::string path = (std::filesystem::path(dir) / name).string();
  errno = 0;
  if (!platform::WritePng(m.Graphics(), path)) {
    const int err = errno;
    m.ReportAtEnd("--save-plots: cannot write plots in " + dir + ": " +
                  (err != 0 ? std::strerror(err) : "write failed"));
    return {};
  }
  ++savedPlots_;
  return path;
}

}  // namespace graph
