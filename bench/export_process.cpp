// The export subcommands as whole processes, as a user or a script runs
// them: the real executables of this build started with posix_spawn and
// waited for, their result written to a file in a temporary folder.
//
//   BM_VortamenCsvFourSystems/new      vortamen export --format=csv --systems=ABCD
//                                      --points=10000 of four different systems,
//                                      to a file that does not exist yet (goal 20 ms)
//   BM_VortamenCsvFourSystems/replace  the same onto the file the run before wrote
//   BM_PellanorJsonThreeWay            pellanor export --format=json of a three-way
//                                      fourth-order design (goal 5 ms)
//   BM_VortamenExportHelp, BM_SpawnTrue  what starting the program, and starting
//                                      any process, cost on this machine
//
// The times are wall-clock times of the whole process. The CSV is made on
// every processor the process may use: pin the run to one processor
// (taskset -c 13 ./bench_export_process) for what one core does, to several
// (taskset -c 12-14) for what they do together.
// BENCH_VORTAMEN=FILE and BENCH_PELLANOR=FILE time other executables.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vortamen/fields.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A folder of its own for the whole run, removed at the end.
class Folder {
 public:
  Folder() {
    std::string name = (fs::temp_directory_path() / "export_bench_XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Runs `argv` with standard output and error on /dev/null: its exit status,
// or -1 when it could not be started or did not exit.
int Run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The default PR box, a vented and a closed box, and the PR box with a
// third-order equalizer, in A to D.
void WriteFourSystems(const fs::path& file) {
  std::vector<vortamen::SystemSlot> slots(vortamen::kSlotCount, vortamen::DefaultSystem());
  slots[1].BoxType = static_cast<uint8_t>(vortamen::BoxKind::Vented);
  slots[2].BoxType = static_cast<uint8_t>(vortamen::BoxKind::Closed);
  slots[3].eq.EqOrder = 3;
  std::ofstream out(file, std::ios::binary);
  for (const auto& s : slots) {
    const auto record = vortamen::EncodeSlot(s);
    out.write(reinterpret_cast<const char*>(record.data()),
              static_cast<std::streamsize>(record.size()));
  }
}

// Times one command per iteration; `fresh` removes the output file before
// each run, outside the timing.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& argv, const fs::path& output,
              bool fresh) {
  if (Run(argv) != 0) {
    state.SkipWithError(("the run failed: " + argv[0] + " " + argv[1]).c_str());
    return;
  }
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      fs::remove(output);
      state.ResumeTiming();
    }
    if (Run(argv) != 0) {
      state.SkipWithError("a run failed");
      break;
    }
  }
  if (!output.empty() && fs::exists(output))
    state.counters["bytes"] = static_cast<double>(fs::file_size(output));
}

// The executables of this build, or the ones BENCH_VORTAMEN and
// BENCH_PELLANOR name (to compare another build's).
std::string Program(const char* variable, const char* built) {
  const char* other = std::getenv(variable);
  return other != nullptr && *other != '\0' ? other : built;
}

void BM_VortamenCsvFourSystems(benchmark::State& state) {
  Folder dir;
  const fs::path session = dir.Path() / "four.ses";
  const fs::path output = dir.Path() / "out.csv";
  WriteFourSystems(session);
  TimeRuns(state,
           {Program("BENCH_VORTAMEN", SUITE_VORTAMEN), "export", "--session=" + session.string(),
            "--format=csv", "--systems=ABCD", "--points=10000", "--output=" + output.string()},
           output, state.range(0) == 0);
}
BENCHMARK(BM_VortamenCsvFourSystems)
    ->ArgName("replace")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_PellanorJsonThreeWay(benchmark::State& state) {
  Folder dir;
  const fs::path output = dir.Path() / "design.json";
  TimeRuns(state,
           {Program("BENCH_PELLANOR", SUITE_PELLANOR), "export", "--ways=3", "--type=butterworth",
            "--order=4", "--fl=500", "--fh=4000", "--rlow=8", "--rmid=8", "--rhigh=8",
            "--format=json", "--output=" + output.string()},
           output, true);
}
BENCHMARK(BM_PellanorJsonThreeWay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_VortamenExportHelp(benchmark::State& state) {
  TimeRuns(state, {Program("BENCH_VORTAMEN", SUITE_VORTAMEN), "export", "--help"}, {}, false);
}
BENCHMARK(BM_VortamenExportHelp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_SpawnTrue(benchmark::State& state) {
  TimeRuns(state, {"/bin/true", "-"}, {}, false);
}
BENCHMARK(BM_SpawnTrue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
