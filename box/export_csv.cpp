#include "box/export_csv.h"

#include <algorithm>
#include <string>
#include <vector>

#include "batch/formats.h"
#include "batch/in_order.h"
#include "core/grid.h"

namespace box {

namespace {

// Rows per block: whole runs of the model's 65 frequencies, so each block
// asks the model for exactly the runs the whole grid would, enough of them
// that a block's work outweighs handing it over, few enough that a block's
// curves and text stay in the processor's cache.
constexpr size_t kBlockRows = 4 * core::kGridPoints;

std::string ColumnName(char letter, const ExportCurve& c) {
  return std::string(1, letter) + " " + c.name + " (" + c.unit + ")";
}

}  // namespace

void WriteCsvOfSystems(batch::ResultFile& file, std::span<const ExportSource> sources,
                       std::span<const char> letters, std::span<const double> grid, double V,
                       size_t threads) {
  // The columns are named without evaluating anything.
  std::vector<std::string> names;
  for (size_t i = 0; i < sources.size(); ++i)
    for (const ExportCurve& c : SystemCurvesOn(sources[i], {}, V))
      names.push_back(ColumnName(letters[i], c));
  if (!file.Write(batch::CsvHeader(names))) return;

  // Each block's text in its slot, written once it and every block before
  // it are done; a slot's memory serves the blocks after it.
  std::vector<batch::TextBuffer> texts(2 * std::max<size_t>(threads, 1));
  batch::RunInOrder({
      .count = (grid.size() + kBlockRows - 1) / kBlockRows,
      .threads = threads,
      .window = texts.size(),
      .make =
          [&](size_t b, size_t slot, size_t) {
            const size_t first = b * kBlockRows;
            const std::span<const double> rows =
                grid.subspan(first, std::min(kBlockRows, grid.size() - first));
            std::vector<std::vector<ExportCurve>> curves;
            std::vector<std::span<const double>> columns;
            for (const ExportSource& s : sources) curves.push_back(SystemCurvesOn(s, rows, V));
            for (const auto& system : curves)
              for (const ExportCurve& c : system) columns.emplace_back(c.values);
            texts[slot].Clear();
            batch::AppendCsvRows(texts[slot], rows, columns);
          },
      .take = [&](size_t, size_t slot) { return file.Write(texts[slot].View()); },
  });
}

}  // namespace box
