// Independent jobs spread over the processors this process may run on.
#pragma once
#include <cstddef>
#include <functional>

namespace batch {

// The number of processors the process may run on (its affinity mask), at
// least 1.
size_t UsableProcessors();

// Runs job(0) ... job(count - 1), each exactly once, on up to `threads`
// threads (the calling one among them), and returns when all have run. The
// first exception a job throws is thrown again here once the others are
// done.
void RunJobs(size_t count, size_t threads, const std::function<void(size_t)>& job);

}  // namespace batch
