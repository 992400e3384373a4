// The numpy peer the benchmarks compare the box model with (bench/peer) computes
// what the program computes: its check evaluates the same systems as the
// program's export and compares every curve and sweep value. Skipped where
// Debian's python3-numpy is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";

struct Outcome {
  int status = -1;
  std::string output;
};

Outcome RunCommand(const std::string& command) {
  Outcome r;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    r.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  if (status != -1 && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

class NumpyPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunCommand(std::string(kPython) + " -c 'import numpy'").status != 0)
      GTEST_SKIP() << kPython << " cannot import numpy (Debian's python3-numpy is not "
                   << "installed): the benchmarks' numpy peer is not checked";
  }

  Outcome Check(const fs::path& vortamen) const {
    const fs::path script = fs::path(SUITE_SOURCE_DIR) / "bench" / "peer" / "check.py";
    return RunCommand(std::string(kPython) + " " + Quoted(script) +
                      " --vortamen=" + Quoted(vortamen));
  }
};

TEST_F(NumpyPeer, ComputesWhatTheProgramComputes) {
  const Outcome r = Check(testing_support::ProgramPath("vortamen"));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("numpy peer agrees with vortamen"), std::string::npos) << r.output;
  // Every curve and every sweep value took part.
  for (const char* name :
       {"box magnitude", "equalizer phase", "impedance phase", "SPL", "cone excursion",
        "PR excursion", "vent air speed", "f3S", "vent length", "ripple", "largest vent air speed",
        "maximum SPL", "sweep usable f3", "sweep dip"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(r.output.find(std::string("  ") + name + " "), std::string::npos) << r.output;
  }
}

// A program whose export reports the benchmark system's QES a little off
// (0.3991 for 0.399) computed its curves from other values than the peer
// takes: the check must see the difference in the curves.
TEST_F(NumpyPeer, NoticesCurvesOfOtherInputs) {
  const testing_support::TempDir dir;
  const fs::path wrapper = dir.Path() / "vortamen";
  {
    std::ofstream out(wrapper);
    out << "#!/bin/sh\n"
        << Quoted(testing_support::ProgramPath("vortamen"))
        << " \"$@\" | sed 's/^\\( *\"value\": \\)0\\.399,$/\\10.3991,/'\n";
  }
  fs::permissions(wrapper, fs::perms::owner_all);
  const Outcome r = Check(wrapper);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("DIFFERS: box magnitude of system 0"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("agrees"), std::string::npos) << r.output;
}

}  // namespace
