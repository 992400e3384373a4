#include "batch/in_order.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "batch/parallel.h"

namespace batch {

bool RunInOrder(const InOrderJobs& jobs) {
  const size_t window = std::max<size_t>(jobs.window, 1);
  std::mutex lock;
  std::condition_variable room;  // a slot came free, or the run stops
  std::vector<bool> made(window, false);
  size_t next = 0;      // the next job to start
  size_t taken = 0;     // the results taken so far
  bool taking = false;  // a thread is taking results
  bool stopped = false;

  // Takes every result that is ready, in order, outside the lock (an
  // exception leaves it unlocked).
  auto takeReady = [&](std::unique_lock<std::mutex>& held) {
    while (!stopped && taken < jobs.count && made[taken % window]) {
      const size_t index = taken, slot = index % window;
      made[slot] = false;
      held.unlock();
      const bool more = jobs.take(index, slot);
      held.lock();
      ++taken;
      stopped = stopped || !more;
      room.notify_all();
    }
  };

  auto work = [&](size_t worker) {
    std::unique_lock<std::mutex> held(lock);
    bool mine = false;  // this thread is the one taking results
    try {
      for (;;) {
        room.wait(held, [&] { return stopped || next >= jobs.count || next < taken + window; });
        if (stopped || next >= jobs.count) break;
        const size_t index = next++;
        held.unlock();
        jobs.make(index, index % window, worker);
        held.lock();
        made[index % window] = true;
        if (taking) continue;  // the thread taking results takes this one in turn
        taking = mine = true;
        takeReady(held);
        taking = mine = false;
      }
    } catch (...) {
      if (!held.owns_lock()) held.lock();
      stopped = true;
      if (mine) taking = false;
      room.notify_all();
      throw;
    }
  };

  const size_t threads = std::clamp<size_t>(jobs.threads, 1, std::max<size_t>(jobs.count, 1));
  RunJobs(threads, threads, work);
  return taken == jobs.count;
}

}  // namespace batch
