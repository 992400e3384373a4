#include "box/export_csv.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "batch/formats.h"
#include "batch/parallel.h"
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

// The blocks' texts on their way to the file: each is written once it and
// every block before it are done, by the thread that finds it so; written
// texts give their memory to the next blocks.
class InOrder {
 public:
  InOrder(batch::ResultFile& file, size_t blocks) : file_(file), done_(blocks) {}

  batch::TextBuffer Buffer() {
    const std::lock_guard<std::mutex> hold(lock_);
    if (spare_.empty()) return {};
    batch::TextBuffer b = std::move(spare_.back());
    spare_.pop_back();
    b.Clear();
    return b;
  }

  bool Failed() {
    const std::lock_guard<std::mutex> hold(lock_);
    return failed_;
  }

  void Done(size_t block, batch::TextBuffer text) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      done_[block] = std::move(text);
      if (writing_) return;  // the thread writing takes it in turn
      writing_ = true;
    }
    for (;;) {
      batch::TextBuffer next;
      {
        const std::lock_guard<std::mutex> hold(lock_);
        if (next_ == done_.size() || !done_[next_]) {
          writing_ = false;
          return;
        }
        next = std::move(*done_[next_]);
        done_[next_].reset();
      }
      const bool ok = file_.Write(next.View());
      const std::lock_guard<std::mutex> hold(lock_);
      failed_ = failed_ || !ok;
      spare_.push_back(std::move(next));
      ++next_;
    }
  }

 private:
  batch::ResultFile& file_;
  std::mutex lock_;
  std::vector<std::optional<batch::TextBuffer>> done_;
  std::vector<batch::TextBuffer> spare_;
  size_t next_ = 0;
  bool writing_ = false;
  bool failed_ = false;
};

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

  const size_t blocks = (grid.size() + kBlockRows - 1) / kBlockRows;
  InOrder order(file, blocks);
  batch::RunJobs(blocks, threads, [&](size_t b) {
    if (order.Failed()) return;  // nothing more can be written
    const size_t first = b * kBlockRows;
    const std::span<const double> rows =
        grid.subspan(first, std::min(kBlockRows, grid.size() - first));
    std::vector<std::vector<ExportCurve>> curves;
    std::vector<std::span<const double>> columns;
    for (const ExportSource& s : sources) curves.push_back(SystemCurvesOn(s, rows, V));
    for (const auto& system : curves)
      for (const ExportCurve& c : system) columns.emplace_back(c.values);
    batch::TextBuffer text = order.Buffer();
    batch::AppendCsvRows(text, rows, columns);
    order.Done(b, std::move(text));
  });
}

}  // namespace box
