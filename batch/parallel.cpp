/*
 * Counts the processors the affinity mask allows and runs numbered jobs on helper threads plus the
 * caller, which all draw indices from one atomic counter until it reaches the count.
 */
#include "batch/parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace batch {

size_t UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails when the kernel's mask is larger than cpu_set_t; the work then stays on one
  // thread.
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

void RunJobs(size_t count, size_t threads, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        job(i);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failureLock);
        // Only the first exception is kept, and the loop goes on, so the remaining jobs still run.
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  // The caller works too: 8 threads for 3 jobs start 2 helpers, and 0 threads start none.
  const size_t extra = std::min(threads, count) > 1 ? std::min(threads, count) - 1 : 0;
  for (size_t t = 0; t < extra; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no further thread: the ones there are do the jobs
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace batch
