#include "box/sweep_engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "batch/in_order.h"

namespace box {

namespace {

// Designs per block: large enough that a block's text is one write, small
// enough that the first rows come at once.
constexpr uint64_t kBlock = 1024;

using Mode = SweepSelection::Mode;

class Progress {
 public:
  Progress(std::ostream& err, bool on, std::string name, uint64_t total)
      : err_(err),
        on_(on),
        name_(std::move(name)),
        total_(total),
        start_(Clock::now()),
        last_(start_) {}

  void Show(uint64_t done) {
    if (!on_) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
      return;
    last_ = now;
    const std::string line = "\r" + name_ + ": " + std::to_string(done) + " of " +
                             std::to_string(total_) + " designs (" +
                             std::to_string(done * 100 / std::max<uint64_t>(total_, 1)) + " %)";
    width_ = std::max(width_, line.size() - 1);
    err_ << line << std::flush;
  }

  // Clears the line, if one was shown.
  void End() {
    if (width_ != 0) err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    width_ = 0;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  bool on_;
  std::string name_;
  uint64_t total_;
  Clock::time_point start_, last_;
  size_t width_ = 0;
};

// The rows a job keeps for a top count or a front, cut down now and then so
// they stay few.
class Best {
 public:
  explicit Best(const SweepSelection& s) : s_(s) {}

  void Add(const SweepRow* rows, size_t count) {
    rows_.insert(rows_.end(), rows, rows + count);
    if (rows_.size() > limit_) {
      Reduce();
      limit_ = 2 * rows_.size() + kBlock;
    }
  }

  void Reduce() {
    if (s_.mode == Mode::Top) {
      KeepBest(rows_, s_.top, s_.by);
    } else {
      rows_ = ParetoFront(std::move(rows_), s_.a, s_.b);
    }
  }

  std::vector<SweepRow>& Rows() { return rows_; }

 private:
  const SweepSelection& s_;
  std::vector<SweepRow> rows_;
  size_t limit_ = 4 * kBlock;
};

// A block's text (streaming) and the first of its rows, as many as the
// curves need, until they are written.
struct BlockText {
  std::string text;
  std::vector<SweepRow> first;
};

}  // namespace

SweepEnd RunSweepWork(const SweepWork& work, std::ostream& out, std::ostream& err,
                      const SweepControl& control) {
  const SweepTable& table = *work.table;
  const uint64_t total = work.count;
  const unsigned jobs = std::max(1u, work.jobs);
  const bool streaming = work.selection.mode == Mode::All;
  Progress progress(err, control.progress, work.name, total);

  // Each thread's rows and, for a top count or a front, its best ones.
  std::vector<std::vector<SweepRow>> rows(jobs);
  std::vector<Best> best(jobs, Best(work.selection));
  // At most this many blocks are evaluated ahead of the one written next.
  std::vector<BlockText> texts(4 * static_cast<size_t>(jobs));
  std::atomic<uint64_t> designsDone{0};
  uint64_t designsWritten = 0;
  SweepEnd end = SweepEnd::Complete;
  bool anyRow = false;
  std::vector<SweepRow> firstRows;
  auto designsIn = [&](uint64_t b) { return std::min(kBlock, total - b * kBlock); };

  // Evaluates block `b` and keeps its text or its best rows.
  auto evaluate = [&](size_t b, size_t slot, size_t worker) {
    std::vector<SweepRow>& r = rows[worker];
    r.resize(kBlock);
    const size_t count = static_cast<size_t>(designsIn(b));
    work.compute(work.first + b * kBlock, count, r.data());
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
      if (!work.keep || work.keep(r[i])) r[kept++] = r[i];
    if (streaming) {
      BlockText& block = texts[slot];
      block.text.clear();
      block.text.reserve(kept * 160);
      for (size_t i = 0; i < kept; ++i) table.AppendRow(r[i], false, block.text);
      block.first.assign(r.begin(),
                         r.begin() + static_cast<ptrdiff_t>(std::min(kept, work.curveRows)));
    } else {
      best[worker].Add(r.data(), kept);
    }
    designsDone += count;
  };
  // Writes block `b` in its turn, shows the progress and asks for the stop.
  auto write = [&](size_t b, size_t slot) {
    if (streaming) {
      std::string_view text = texts[slot].text;
      // The first row written starts the JSON array without a comma.
      if (!anyRow && !text.empty() && table.Format() == SweepFormat::Json) text.remove_prefix(1);
      if (!text.empty()) anyRow = true;
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.flush();
      for (const SweepRow& row : texts[slot].first)
        if (firstRows.size() < work.curveRows) firstRows.push_back(row);
      designsWritten += designsIn(b);
    }
    progress.Show(designsDone);
    if (!out) {
      end = SweepEnd::WriteFailed;
    } else if (control.stop && control.stop()) {
      end = SweepEnd::Stopped;
    }
    return end == SweepEnd::Complete;
  };

  if (streaming) out << table.Head(work.header);
  try {
    batch::RunInOrder({.count = static_cast<size_t>((total + kBlock - 1) / kBlock),
                       .threads = jobs,
                       .window = texts.size(),
                       .make = evaluate,
                       .take = write});
  } catch (...) {
    progress.End();
    throw;
  }
  progress.End();
  if (end == SweepEnd::WriteFailed) return end;

  // The best rows of the blocks done, also when the sweep was stopped: what
  // was found so far is worth having.
  uint64_t evaluated = designsWritten;
  if (!streaming) {
    evaluated = designsDone;
    std::vector<SweepRow> all;
    for (Best& b : best) {
      b.Reduce();
      all.insert(all.end(), b.Rows().begin(), b.Rows().end());
    }
    if (work.selection.mode == Mode::Top) {
      KeepBest(all, work.selection.top, work.selection.by);
      SortBest(all, work.selection.by);
    } else {
      all = ParetoFront(std::move(all), work.selection.a, work.selection.b);
    }
    std::string text = table.Head(work.header);
    for (size_t i = 0; i < all.size(); ++i) table.AppendRow(all[i], i == 0, text);
    out << text;
    firstRows.assign(all.begin(),
                     all.begin() + static_cast<ptrdiff_t>(std::min(all.size(), work.curveRows)));
  }
  SweepTail tail{evaluated, total, {}};
  if (end == SweepEnd::Complete && work.curves && work.curveRows != 0)
    tail.extra = work.curves(firstRows);
  out << table.Tail(tail);
  out.flush();
  if (!out) return SweepEnd::WriteFailed;
  return end;
}

}  // namespace box
