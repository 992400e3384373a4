// Random-key runs of a box program on every kind of display, each from a
// session file of one of several kinds (missing, default, random, damaged):
// the run must end with a whole session file that holds the program's
// systems, a damaged original kept beside it as ".bak", and a second start
// from that file must give back the same systems (and, with a
// writtenCheck, each file written passes it).
//
//   SessionKeyFuzz<Session> plan{"vortamen.ses", vortamen::kSessionSize, seed, kKeys,
//                                StartFile, WrongAtMainMenu, Encoded};
//   plan.Run();
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/support/key_fuzz.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

template <class Session>
struct SessionKeyFuzz {
  using ProgramType = std::remove_cvref_t<decltype(std::declval<Session&>().Program())>;
  using Bytes = std::vector<uint8_t>;

  std::string sessionName;
  size_t sessionSize;
  uint32_t seed;
  FuzzKeys keys;
  // The start file of kind 0 to 5 (none for a missing file).
  std::function<std::optional<Bytes>(int kind, Random&)> startFile;
  // What the main-menu screen shows wrongly for the program's state ("" when
  // nothing).
  std::function<std::string(const platform::Screen&, const ProgramType&)> wrongAtMainMenu;
  // The program's systems as the session file must hold them.
  std::function<Bytes(const ProgramType&)> encoded;
  // The systems a second start reads back against those written; by default
  // equal as encoded.
  std::function<void(const ProgramType& reloaded, const ProgramType& written)> sameSystems;
  // A check of every session file a run leaves (its conversion to a design
  // and back); none: nothing more.
  std::function<void(const Bytes& written)> writtenCheck = {};

  void Run() const {
    struct Display {
      const char* name;
      platform::AdapterKind kind;
    };
    using platform::AdapterKind;
    constexpr Display kDisplays[] = {{"vga", AdapterKind::VGA}, {"cga", AdapterKind::CGA},
                                     {"ega", AdapterKind::EGA}, {"herc", AdapterKind::Hercules},
                                     {"mda", AdapterKind::MDA}, {"vgamono", AdapterKind::VGAMono}};
    constexpr int kRuns = 24, kRandomKeys = 75, kFileKinds = 6;
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path file = dir.Path() / sessionName;
    const fs::path backup = dir.Path() / (sessionName + ".bak");
    Random rng(seed);
    size_t keysRead = 0;
    for (int run = 0; run < kRuns; ++run) {
      const Display& display = kDisplays[run % std::size(kDisplays)];
      // Each round of six runs pairs the file kinds with other displays.
      const int fileKind = (run + run / static_cast<int>(std::size(kDisplays))) % kFileKinds;
      SCOPED_TRACE("run " + std::to_string(run) + " on " + display.name + ", file kind " +
                   std::to_string(fileKind));
      fs::remove(file);
      fs::remove(backup);
      const auto original = startFile(fileKind, rng);
      if (original) WriteBytes(file, *original);

      platform::MachineConfig config;
      config.adapter = display.kind;
      Session s(dir.Path(), config);
      KeyFuzz<Session> driven(
          s, rng, keys, kRandomKeys, run % 2 == 0,
          [&](const platform::Screen& screen) { return wrongAtMainMenu(screen, s.Program()); });
      const bool ended = driven.Go();
      keysRead += driven.KeysRead();
      if (!ended) continue;

      const auto written = ReadBytes(file);
      ASSERT_EQ(written.size(), sessionSize);
      EXPECT_EQ(written, encoded(s.Program()));
      if (writtenCheck) writtenCheck(written);
      const bool damaged = original && original->size() != sessionSize;
      EXPECT_EQ(fs::exists(backup), damaged);
      if (damaged) {
        EXPECT_EQ(ReadBytes(backup), *original);
      }

      Session reload(dir.Path(), config);
      EXPECT_FALSE(reload.Go());
      if (sameSystems) {
        sameSystems(reload.Program(), s.Program());
      } else {
        EXPECT_EQ(encoded(reload.Program()), encoded(s.Program()));
      }
    }
    // Most sequences reach their end (a random Enter on Quit ends one early).
    EXPECT_GT(keysRead, static_cast<size_t>(kRuns * kRandomKeys * 3 / 4));
  }
};

}  // namespace testing_support
