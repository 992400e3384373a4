/*
 * Runs a whole sweep in blocks, on the calling thread or on several workers, and either streams
 * the rows in combination order or reports only the best by a key. Workers take block numbers
 * under one mutex and compute without it, leaving text in a shared map or rows in a list of their
 * own. Only the calling thread writes to the streams; between blocks it also shows progress and
 * checks for a stop or a failed write. The workers are joined before their lists are merged, since
 * those lists are filled without the lock.
 */
#include "vortamen/sweep_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vortamen/fast_peaks.h"

namespace vortamen {

namespace {

// Designs per block: large enough that a block's text is one write, small
// enough that the first rows come at once.
constexpr uint64_t kBlock = 1024;

// The smaller key ranks first, so the maximum SPL is negated: 110 dB gives -110 and comes before
// 105 dB with -105.
double KeyOf(const SweepRow& r, SweepKey key) {
  switch (key) {
    case SweepKey::F3:
      return r.usableF3;
    case SweepKey::Ripple:
      return r.ripple;
    case SweepKey::Volume:
      return r.VB;
    case SweepKey::VentSpeed:
      return r.output;
    case SweepKey::MaxSpl:
      return -r.maxSpl;
  }
  return 0.0;
}

// A row that is not a box ranks with the rows without a key.
double RankedKey(const SweepRow& r, SweepKey key) {
  return r.note.empty() ? KeyOf(r, key) : std::nan("");
}

// A progress line that rewrites itself with a carriage return. It stays silent for the first
// second, so short sweeps show nothing, and then updates at most every 200 ms.
class Progress {
 public:
  Progress(std::ostream& err, bool on, uint64_t total)
      : err_(err), on_(on), total_(total), start_(Clock::now()), last_(start_) {}

  void Show(uint64_t done) {
    if (!on_) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
      return;
    last_ = now;
    const std::string line = "\rvortamen sweep: " + std::to_string(done) + " of " +
                             std::to_string(total_) + " designs (" +
                             std::to_string(done * 100 / std::max<uint64_t>(total_, 1)) + " %)";
    // Remembers the widest line shown, without its carriage return, so that End can blank all of
    // it.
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
  uint64_t total_;
  Clock::time_point start_, last_;
  size_t width_ = 0;
};

// The rows kept for a top count: at most `top` of them once Trim runs.
void Trim(std::vector<SweepRow>& rows, uint64_t top, SweepKey key) {
  const auto before = [key](const SweepRow& a, const SweepRow& b) {
    return RanksBefore(a, b, key);
  };
  if (rows.size() > top) {
    // Moves the best `top` rows to the front in no particular order, so the caller still has to
    // sort them. The size check above keeps the pivot inside the vector.
    std::nth_element(rows.begin(), rows.begin() + static_cast<ptrdiff_t>(top), rows.end(), before);
    rows.resize(static_cast<size_t>(top));
  }
}

}  // namespace

std::string_view KeyName(SweepKey key) {
  switch (key) {
    case SweepKey::F3:
      return "f3";
    case SweepKey::Ripple:
      return "ripple";
    case SweepKey::Volume:
      return "volume";
    case SweepKey::VentSpeed:
      return "vent-speed";
    case SweepKey::MaxSpl:
      return "max-spl";
  }
  return "f3";
}

// A strict order over distinct designs. NaN is settled before the keys are compared, because every
// comparison with it is false and would break the sort. Rows with a value come first, and ties,
// including two rows without a value, go by index, so the result does not depend on which job
// found a row.
bool RanksBefore(const SweepRow& a, const SweepRow& b, SweepKey key) {
  const double ka = RankedKey(a, key), kb = RankedKey(b, key);
  const bool na = std::isnan(ka), nb = std::isnan(kb);
  if (na != nb) return nb;
  if (!na && ka != kb) return ka < kb;
  return a.index < b.index;
}

void ComputeRows(const SweepRequest& request, uint64_t first, size_t count, SweepRow* rows) {
  for (size_t i = 0; i < count; i += kFastLanes) {
    const size_t n = std::min(kFastLanes, count - i);
    if (request.exact) {
      for (size_t j = 0; j < n; ++j) rows[i + j] = ExactRow(request.plan, first + i + j);
    } else {
      FastRows(request.plan, first + i, std::span(rows + i, n));
    }
  }
}

SweepEnd RunSweep(const SweepRequest& request, std::ostream& out, std::ostream& err,
                  const SweepControl& control) {
  const uint64_t total = request.plan.Count();
  // Rounds up: 2500 designs make 3 blocks, the last with 452.
  const uint64_t blocks = (total + kBlock - 1) / kBlock;
  const unsigned jobs = std::max(1u, request.jobs);
  const bool topMode = request.key.has_value();
  const SweepTable table(request.format, KindOf(request.plan.base));
  Progress progress(err, control.progress, total);
  auto stopRequested = [&] { return control.stop && control.stop(); };

  std::mutex m;
  std::condition_variable blockDone, room;
  std::map<uint64_t, std::string> texts;  // finished blocks not yet written
  uint64_t next = 0, written = 0, finished = 0, designsDone = 0;
  bool stop = false;
  std::vector<std::vector<SweepRow>> best(jobs);
  // Streaming keeps at most this many blocks ahead of the writer.
  const uint64_t window = 4 * static_cast<uint64_t>(jobs);

  // Evaluates block `b` into `rows` and hands over its text or its best rows.
  auto compute = [&](unsigned job, uint64_t b, std::vector<SweepRow>& rows) {
    const uint64_t first = b * kBlock;
    const size_t count = static_cast<size_t>(std::min(kBlock, total - first));
    ComputeRows(request, first, count, rows.data());
    std::string text;
    if (topMode) {
      std::vector<SweepRow>& mine = best[job];
      mine.insert(mine.end(), rows.begin(), rows.begin() + static_cast<ptrdiff_t>(count));
      // Trimming per job loses nothing: a dropped row has `top` better ones in the same list. The
      // slack avoids trimming after each block; with a top of 10 it waits until more than 1044
      // rows are held.
      if (mine.size() > 2 * request.top + kBlock) Trim(mine, request.top, *request.key);
    } else {
      text.reserve(count * 160);
      for (size_t i = 0; i < count; ++i) table.AppendRow(rows[i], first + i == 0, text);
    }
    {
      std::lock_guard lock(m);
      if (!topMode) texts.emplace(b, std::move(text));
      ++finished;
      designsDone += count;
    }
    blockDone.notify_one();
  };
  auto work = [&](unsigned job) {
    std::vector<SweepRow> rows(kBlock);
    for (;;) {
      uint64_t b = 0;
      {
        std::unique_lock lock(m);
        // A worker waits here only when streaming has run too far ahead. The end of the blocks and
        // a stop also release it, or the join below would hang.
        room.wait(lock,
                  [&] { return stop || next >= blocks || topMode || next < written + window; });
        if (stop || next >= blocks) return;
        b = next++;
      }
      compute(job, b, rows);
    }
  };

  // One job is done on this thread, between the writes.
  const bool inlineJob = jobs == 1;
  // Started only after the shared state above exists, since the workers use it by reference at
  // once.
  std::vector<std::thread> threads;
  if (!inlineJob)
    for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(work, j);
  std::vector<SweepRow> inlineRows(inlineJob ? kBlock : 0);

  SweepEnd end = SweepEnd::Complete;
  bool headWritten = false;
  if (!topMode) {
    out << table.Head(request.heading);
    headWritten = true;
  }
  {
    std::unique_lock lock(m);
    while (topMode ? finished < blocks : written < blocks) {
      if (inlineJob) {
        // Needs no bound check: on one thread a block is finished, and written when streaming,
        // before the next round, so the loop condition already keeps next below blocks.
        const uint64_t b = next++;
        lock.unlock();
        compute(0, b, inlineRows);
        lock.lock();
      } else {
        // The timeout lets progress and a stop request be handled even while no block finishes.
        blockDone.wait_for(lock, std::chrono::milliseconds(100), [&] {
          return topMode ? finished == blocks : texts.count(written) != 0;
        });
      }
      if (!topMode) {
        // Writes every block that is ready, in order, outside the lock.
        while (texts.count(written) != 0) {
          // The text is taken out under the lock, so a slow write does not hold up the workers.
          // Raising written only afterwards keeps the block being written inside the window.
          std::string text = std::move(texts[written]);
          texts.erase(written);
          lock.unlock();
          out.write(text.data(), static_cast<std::streamsize>(text.size()));
          out.flush();
          lock.lock();
          ++written;
          room.notify_all();
          if (!out) break;
        }
      }
      const uint64_t done = designsDone;
      lock.unlock();
      progress.Show(done);
      const bool interrupted = stopRequested();
      lock.lock();
      if (!out) end = SweepEnd::WriteFailed;
      if (interrupted && end == SweepEnd::Complete) end = SweepEnd::Stopped;
      if (end != SweepEnd::Complete) break;
    }
    // Set under the lock so that a worker about to wait cannot miss it. Blocks already begun are
    // still completed, and in top mode their rows count.
    stop = true;
  }
  room.notify_all();
  for (std::thread& t : threads) t.join();
  progress.End();
  if (end == SweepEnd::WriteFailed) return end;

  // The best rows of the blocks done, also when the sweep was stopped: what
  // was found so far is worth having.
  if (topMode) {
    std::vector<SweepRow> all;
    for (auto& b : best) all.insert(all.end(), b.begin(), b.end());
    // Each list may still hold more than `top` rows, so the merged one is cut once more before
    // sorting.
    Trim(all, request.top, *request.key);
    std::sort(all.begin(), all.end(), [&](const SweepRow& a, const SweepRow& b) {
      return RanksBefore(a, b, *request.key);
    });
    std::string text = table.Head(request.heading);
    headWritten = true;
    for (size_t i = 0; i < all.size(); ++i) table.AppendRow(all[i], i == 0, text);
    out << text;
  }
  if (headWritten) out << table.Tail(end == SweepEnd::Complete);
  out.flush();
  if (!out) return SweepEnd::WriteFailed;
  return end;
}

}  // namespace vortamen
