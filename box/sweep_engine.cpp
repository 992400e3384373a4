#include "box/sweep_engine.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>

#include "batch/parallel.h"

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

// A block evaluated: its text (streaming) and the rows kept, as many as the
// curves need.
struct DoneBlock {
  std::string text;
  std::vector<SweepRow> first;
};

}  // namespace

SweepEnd RunSweepWork(const SweepWork& work, std::ostream& out, std::ostream& err,
                      const SweepControl& control) {
  const SweepTable& table = *work.table;
  const uint64_t total = work.count;
  const uint64_t blocks = (total + kBlock - 1) / kBlock;
  const unsigned jobs = std::max(1u, work.jobs);
  const bool streaming = work.selection.mode == Mode::All;
  Progress progress(err, control.progress, work.name, total);
  auto stopRequested = [&] { return control.stop && control.stop(); };

  std::mutex m;
  std::condition_variable blockDone, room;
  std::map<uint64_t, DoneBlock> done;  // finished blocks not yet written
  uint64_t next = 0, written = 0, finished = 0, designsDone = 0, designsWritten = 0;
  bool stop = false;
  std::exception_ptr failure;
  // One for each job, and one for the writing thread.
  std::vector<Best> best(jobs + 1, Best(work.selection));
  // Streaming keeps at most this many blocks ahead of the writer.
  const uint64_t window = 4 * static_cast<uint64_t>(jobs);

  // Evaluates block `b` into `rows` and hands over its text or its best rows.
  auto compute = [&](unsigned job, uint64_t b, std::vector<SweepRow>& rows) {
    const uint64_t first = work.first + b * kBlock;
    const size_t count = static_cast<size_t>(std::min(kBlock, total - b * kBlock));
    work.compute(first, count, rows.data());
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
      if (!work.keep || work.keep(rows[i])) rows[kept++] = rows[i];
    DoneBlock block;
    if (streaming) {
      block.text.reserve(kept * 160);
      for (size_t i = 0; i < kept; ++i) table.AppendRow(rows[i], false, block.text);
      const size_t firstRows = std::min(kept, work.curveRows);
      block.first.assign(rows.begin(), rows.begin() + static_cast<ptrdiff_t>(firstRows));
    } else {
      best[job].Add(rows.data(), kept);
    }
    {
      std::lock_guard lock(m);
      if (streaming) done.emplace(b, std::move(block));
      ++finished;
      designsDone += count;
    }
    blockDone.notify_one();
  };
  auto workLoop = [&](unsigned job) {
    std::vector<SweepRow> rows(kBlock);
    for (;;) {
      uint64_t b = 0;
      {
        std::unique_lock lock(m);
        room.wait(lock,
                  [&] { return stop || next >= blocks || !streaming || next < written + window; });
        if (stop || next >= blocks) return;
        b = next++;
      }
      try {
        compute(job, b, rows);
      } catch (...) {
        {
          std::lock_guard lock(m);
          if (!failure) failure = std::current_exception();
          stop = true;
        }
        blockDone.notify_all();
        room.notify_all();
        return;
      }
    }
  };

  SweepEnd end = SweepEnd::Complete;
  bool anyRow = false;
  std::vector<SweepRow> firstRows;
  // The writing thread: blocks in order as they come, the progress, the
  // stop; with one job it evaluates the blocks itself between the writes.
  // (It also evaluates a block when none has come for a while and one is
  // left: so the sweep goes on whatever threads there are.)
  auto writeLoop = [&] {
    const bool inlineJob = jobs == 1;
    std::vector<SweepRow> ownRows(kBlock);
    std::unique_lock lock(m);
    while (!failure && (streaming ? written < blocks : finished < blocks)) {
      const bool ready =
          !inlineJob && blockDone.wait_for(lock, std::chrono::milliseconds(100), [&] {
            return failure || (streaming ? done.count(written) != 0 : finished == blocks);
          });
      if (!ready && !failure && next < blocks && (!streaming || next < written + window)) {
        const uint64_t b = next++;
        lock.unlock();
        try {
          compute(jobs, b, ownRows);
        } catch (...) {
          lock.lock();
          failure = std::current_exception();
          break;
        }
        lock.lock();
      }
      if (streaming) {
        // Writes every block that is ready, in order, outside the lock.
        while (done.count(written) != 0) {
          DoneBlock block = std::move(done[written]);
          done.erase(written);
          lock.unlock();
          std::string_view text = block.text;
          // The first row written starts the JSON array without a comma.
          if (!anyRow && !text.empty() && table.Format() == SweepFormat::Json)
            text.remove_prefix(1);
          if (!text.empty()) anyRow = true;
          out.write(text.data(), static_cast<std::streamsize>(text.size()));
          out.flush();
          for (const SweepRow& r : block.first)
            if (firstRows.size() < work.curveRows) firstRows.push_back(r);
          lock.lock();
          designsWritten += std::min(kBlock, total - written * kBlock);
          ++written;
          room.notify_all();
          if (!out) break;
        }
      }
      const uint64_t evaluated = designsDone;
      lock.unlock();
      progress.Show(evaluated);
      const bool interrupted = stopRequested();
      lock.lock();
      if (!out) end = SweepEnd::WriteFailed;
      if (interrupted && end == SweepEnd::Complete) end = SweepEnd::Stopped;
      if (end != SweepEnd::Complete) break;
    }
    stop = true;
    lock.unlock();
    room.notify_all();
  };

  if (streaming) out << table.Head(work.header);
  if (jobs == 1) {
    writeLoop();
  } else {
    batch::RunJobs(jobs + 1, jobs + 1, [&](size_t task) {
      if (task == 0) {
        writeLoop();
      } else {
        workLoop(static_cast<unsigned>(task - 1));
      }
    });
  }
  progress.End();
  if (failure) std::rethrow_exception(failure);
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
