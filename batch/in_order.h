// Jobs on several threads whose results are taken in order: each result is
// handed over once it and every one before it are done, by whichever thread
// finds it so, so what is written from them is the same for any number of
// threads, and only a few results wait at a time.
#pragma once
#include <cstddef>
#include <functional>

namespace batch {

struct InOrderJobs {
  size_t count = 0;    // jobs 0 ... count - 1
  size_t threads = 1;  // at most this many threads, the calling one among them
  // At most this many results are made ahead of the next one to be taken
  // (at least 1).
  size_t window = 1;
  // Makes result `index` in slot index % window, on the thread `worker`
  // (0 ... threads - 1; no two threads have the same one at a time). A slot
  // is used again only after its result was taken.
  std::function<void(size_t index, size_t slot, size_t worker)> make;
  // Takes result `index` from its slot: one call at a time, in order of the
  // index. Returning false stops the run: no further job starts and no
  // further result is taken.
  std::function<bool(size_t index, size_t slot)> take;
};

// Runs the jobs on batch::RunJobs and returns whether every result was
// taken. The first exception a call throws is thrown again here once the
// threads are done; no result after it is taken.
bool RunInOrder(const InOrderJobs& jobs);

}  // namespace batch
