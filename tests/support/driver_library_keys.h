// The driver library's keys in a box program's Driver window, driven key by
// key on the headless screen as a user presses them: the pick list (moving,
// finding by the first letters, scrolling, loading), the save (new, asked
// before replacing, refused) and a library that is empty, missing or
// damaged. One set of checks for the three programs, each test run with the
// program's own Session (a ProgramRun whose first key leaves the title box).
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/args.h"
#include "box/driver_library.h"
#include "core/driver.h"
#include "platform/key.h"
#include "tests/support/screen_dump.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

namespace library_keys {

namespace fs = std::filesystem;
using platform::keys::Char;
using platform::keys::Down;
using platform::keys::End;
using platform::keys::Enter;
using platform::keys::Esc;
using platform::keys::Right;
inline constexpr platform::Key kPageDown{0, 81};
inline constexpr platform::Key kBackspace{8, 14};

// A driver whose values no window shows whole: every bit of them counts.
inline core::DriverData OddDriver(std::string_view id, double k) {
  core::DriverData d;
  core::SetDriverId(d, id);
  d.fS = 38.123456789012345 + k;
  d.VAS = 31.0 / 3.0 + k;
  d.QES = 0.41234567890123 + k / 100.0;
  d.QMS = 4.0 / 7.0 + 3.0 + k / 10.0;
  d.RE = 5.8765432109876 + k / 10.0;
  d.SD = 201.00000000000003 + k;
  d.PE = 77.7 + k;
  d.xmax = 4.4444444444444446 + k / 10.0;
  return d;
}

// The library file of `drivers`, as a user's editor would write it.
inline void WriteLibrary(const fs::path& file, const std::vector<core::DriverData>& drivers) {
  std::string text = "{\"drivers\": [\n";
  for (size_t i = 0; i < drivers.size(); ++i) {
    const core::DriverData& d = drivers[i];
    text += std::string(i ? ",\n" : "") + "  {\"ID\": \"" + core::DriverIdText(d) + "\"";
    for (const box::LibraryField& f : box::kLibraryFields)
      text += ", \"" + std::string(f.name) + "\": " + batch::FormatNumber(d.*f.value);
    text += "}";
  }
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text << "\n]}\n";
}

inline std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every field the same to the last bit, the ID's bytes too.
inline void ExpectSameDriver(const core::DriverData& got, const core::DriverData& want) {
  EXPECT_EQ(core::DriverIdText(got), core::DriverIdText(want));
  for (const box::LibraryField& f : box::kLibraryFields)
    EXPECT_EQ(std::bit_cast<uint64_t>(got.*f.value), std::bit_cast<uint64_t>(want.*f.value))
        << f.name << ": " << got.*f.value << " for " << want.*f.value;
}

// The pick list's cells: ID line `line` (0 for the first shown), the line
// below the IDs, and the frame's top line with the title.
inline std::string PickLine(const platform::Screen& s, int line) {
  return ScreenSpan(s, 21, 4 + line, 12);
}
inline std::string PickStatus(const platform::Screen& s) {
  return ScreenSpan(s, 21, 16, 12);
}
inline bool Highlighted(const platform::Screen& s, int line) {
  return s.At(21, 4 + line).attr != s.At(20, 4 + line).attr;
}
// The Driver window's ID field and its fS field.
inline std::string WindowId(const platform::Screen& s) {
  return ScreenSpan(s, 6, 4, 12);
}
inline std::string WindowFs(const platform::Screen& s) {
  return ScreenSpan(s, 8, 5, 6);
}
// The first line of the notice window at the topic's place.
inline std::string NoticeLine(const platform::Screen& s, int line) {
  return ScreenSpan(s, 15, 16 + line, 56);
}

// The driver as the library holds it: the blanks that pad its ID dropped.
inline core::DriverData Trimmed(core::DriverData d) {
  std::string id = core::DriverIdText(d);
  id.erase(id.find_last_not_of(' ') + 1);
  core::SetDriverId(d, id);
  return d;
}

inline std::string Padded(std::string text, size_t n = 12) {
  text.resize(n, ' ');
  return text;
}

// A user's library file and an installed one in a folder of the test.
struct Libraries {
  TempDir dir;
  fs::path user = dir.Path() / "data" / "loudspeaker-suite" / "drivers.json";
  fs::path installed = dir.Path() / "share" / "drivers.json";
  box::LibraryPaths Paths() const { return {user.string(), installed.string()}; }
};

// d, then L: the list opens on the first driver; letters find, Enter loads
// the chosen driver into the window, and Enter keeps it: the displayed
// system has the library's driver to the last bit. Esc after a load gives
// the driver back.
template <class Session>
void PickListLoadsTheChosenDriverExactly() {
  Libraries lib;
  const core::DriverData woofer = OddDriver("Woofer 8", 0.0);
  WriteLibrary(lib.user, {OddDriver("beta", 1.0), woofer});
  WriteLibrary(lib.installed, {OddDriver("Alpha", 2.0), OddDriver("Woofer 8", 9.0)});
  TempDir dir;
  {
    Session run(dir.Path());
    run.Program().SetDriverLibrary(lib.Paths());
    run.Type("dl").Then([&](const platform::Screen& s) {
      EXPECT_EQ(ScreenSpan(s, 23, 3, 7), "LIBRARY");
      // In the order of the IDs, letter case aside; the user's Woofer 8
      // stands for the installed one.
      EXPECT_EQ(PickLine(s, 0), Padded("Alpha"));
      EXPECT_EQ(PickLine(s, 1), Padded("beta"));
      EXPECT_EQ(PickLine(s, 2), Padded("Woofer 8"));
      EXPECT_EQ(PickLine(s, 3), Padded(""));
      EXPECT_TRUE(Highlighted(s, 0));
      EXPECT_FALSE(Highlighted(s, 1));
      EXPECT_EQ(PickStatus(s), Padded("1 of 3"));
    });
    run.Type("W").Then([&](const platform::Screen& s) {
      EXPECT_TRUE(Highlighted(s, 2));
      EXPECT_EQ(PickStatus(s), Padded("Find: W"));
    });
    run.Type("x").Then([&](const platform::Screen& s) {  // no ID goes on with "Wx"
      EXPECT_TRUE(Highlighted(s, 2));
      EXPECT_EQ(PickStatus(s), Padded("Find: W"));
    });
    run.Push(Enter).Then([&](const platform::Screen& s) {
      EXPECT_NE(ScreenSpan(s, 23, 3, 7), "LIBRARY");  // closed
      EXPECT_EQ(WindowId(s), Padded("Woofer 8"));
      EXPECT_EQ(WindowFs(s), "  38.1");
    });
    run.Push(Enter).Type("q");
    ASSERT_TRUE(run.Go());
    ExpectSameDriver(run.Program().Slots()[0].driver, woofer);
  }
  // Esc in the window after a load: the driver before, exactly.
  Session again(dir.Path());
  again.Program().SetDriverLibrary(lib.Paths());
  again.Type("dl").Push(Down).Push(Enter).Then(
      [&](const platform::Screen& s) { EXPECT_EQ(WindowId(s), Padded("beta")); });
  again.Push(Esc).Then(
      [&](const platform::Screen& s) { EXPECT_EQ(WindowId(s), Padded("Woofer 8")); });
  again.Type("q");
  ASSERT_TRUE(again.Go());
  ExpectSameDriver(again.Program().Slots()[0].driver, woofer);
}

// A list longer than the window scrolls; typing finds by the first letters
// (Backspace takes one back), the moves wrap round, Page Down moves a page.
template <class Session>
void PickListScrollsAndFinds() {
  Libraries lib;
  std::vector<core::DriverData> drivers;
  for (int i = 1; i <= 20; ++i) {
    const std::string id = std::string(i < 10 ? "D0" : "D") + std::to_string(i);
    drivers.push_back(OddDriver(id, i));
  }
  drivers.push_back(OddDriver("X1", 30));
  WriteLibrary(lib.user, drivers);
  TempDir dir;
  Session run(dir.Path());
  run.Program().SetDriverLibrary(lib.Paths());
  run.Type("dl").Type("d1").Then([&](const platform::Screen& s) {
    EXPECT_TRUE(Highlighted(s, 9));  // D10
    EXPECT_EQ(PickStatus(s), Padded("Find: d1"));
  });
  run.Type("5").Then([&](const platform::Screen& s) {
    // D15 is the 15th: the list has scrolled by as little as it must.
    EXPECT_EQ(PickLine(s, 0), Padded("D04"));
    EXPECT_EQ(PickLine(s, 11), Padded("D15"));
    EXPECT_TRUE(Highlighted(s, 11));
  });
  run.Push(kBackspace).Then([&](const platform::Screen& s) {
    EXPECT_EQ(PickLine(s, 6), Padded("D10"));
    EXPECT_TRUE(Highlighted(s, 6));
  });
  run.Push(End).Then([&](const platform::Screen& s) {
    EXPECT_EQ(PickLine(s, 11), Padded("X1"));
    EXPECT_TRUE(Highlighted(s, 11));
    EXPECT_EQ(PickStatus(s), Padded("21 of 21"));
  });
  run.Push(Down).Then([&](const platform::Screen& s) {  // round to the first
    EXPECT_EQ(PickLine(s, 0), Padded("D01"));
    EXPECT_TRUE(Highlighted(s, 0));
  });
  run.Push(kPageDown).Push(Enter).Push(Enter).Type("q");
  ASSERT_TRUE(run.Go());
  ExpectSameDriver(run.Program().Slots()[0].driver, drivers[12]);  // D13
}

// S saves the driver the window shows, edits included; a second S asks
// before it replaces the entry of that ID, and N leaves the file as it was.
template <class Session>
void SaveAsksBeforeReplacing() {
  Libraries lib;
  TempDir dir;
  Session run(dir.Path());
  run.Program().SetDriverLibrary(lib.Paths());
  core::DriverData saved;
  run.Type("ds").Then([&](const platform::Screen& s) {
    EXPECT_TRUE(NoticeLine(s, 0).starts_with("Default saved in the driver library"))
        << NoticeLine(s, 0);
    saved = run.Program().Current().driver;
  });
  // fS edited to 50.0 in the window, then saved again: asked first.
  run.Type(" ").Push(Down).Push(Right).Type("500").Push(Enter).Type("s");
  run.Then([&](const platform::Screen& s) {
    EXPECT_TRUE(NoticeLine(s, 0).starts_with("Replace Default in the driver library?  Y/N "))
        << NoticeLine(s, 0);
  });
  std::string before;
  run.Type("n").Then([&] { before = FileText(lib.user); });
  run.Type("s").Type("y").Then([&](const platform::Screen& s) {
    EXPECT_TRUE(NoticeLine(s, 0).starts_with("Default replaced in the driver library"))
        << NoticeLine(s, 0);
  });
  run.Type(" ").Push(Enter).Type("q");
  ASSERT_TRUE(run.Go());
  ExpectSameDriver(box::ReadLibrary(box::SingleLibrary(lib.user.string())).Find("Default")->data,
                   Trimmed(run.Program().Slots()[0].driver));
  EXPECT_EQ(run.Program().Slots()[0].driver.fS, 50.0);
  // The first save held the driver as it was, and N changed nothing.
  box::DriverLibrary first;
  first.AddText(before, "drivers.json", "User library", false);
  ASSERT_NE(first.Find("Default"), nullptr) << before;
  ExpectSameDriver(first.Find("Default")->data, Trimmed(saved));
}

// An empty or missing library, one that is not JSON and one with a bad
// entry: a notice says so, the list holds the good drivers, the window and
// the program go on; a save over the damaged file keeps it as .bak.
template <class Session>
void ABadLibraryIsANoticeAndTheWindowGoesOn() {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty" : "missing");
    Libraries lib;
    if (empty) WriteLibrary(lib.user, {});
    TempDir dir;
    Session run(dir.Path());
    run.Program().SetDriverLibrary(lib.Paths());
    core::DriverData before;
    run.Type("dl").Then([&](const platform::Screen& s) {
      EXPECT_TRUE(NoticeLine(s, 0).starts_with("The driver library has no driver yet."))
          << NoticeLine(s, 0);
      before = run.Program().Current().driver;
    });
    // The window goes on, and its S saves the first driver into the library.
    run.Type(" s").Then([&](const platform::Screen& s) {
      EXPECT_TRUE(NoticeLine(s, 0).starts_with("Default saved in the driver library"))
          << NoticeLine(s, 0);
    });
    run.Type(" ").Push(Esc).Type("q");
    ASSERT_TRUE(run.Go());
    EXPECT_EQ(run.Status(), 0);
    ExpectSameDriver(run.Program().Slots()[0].driver, before);
    const box::DriverLibrary saved = box::ReadLibrary(box::SingleLibrary(lib.user.string()));
    EXPECT_TRUE(saved.Problems().empty());
    ASSERT_EQ(saved.Drivers().size(), 1u);
    ExpectSameDriver(saved.Drivers()[0].data, Trimmed(before));
  }
  {
    SCOPED_TRACE("not JSON, with an installed library");
    Libraries lib;
    fs::create_directories(lib.user.parent_path());
    std::ofstream(lib.user) << "{\"drivers\": [";
    WriteLibrary(lib.installed, {OddDriver("Shipped", 0.0)});
    TempDir dir;
    Session run(dir.Path());
    run.Program().SetDriverLibrary(lib.Paths());
    run.Type("dl").Then([&](const platform::Screen& s) {
      EXPECT_TRUE(
          NoticeLine(s, 0).starts_with("User library: not a driver library: not JSON (line 1"))
          << NoticeLine(s, 0);
    });
    run.Type(" ").Then(
        [&](const platform::Screen& s) { EXPECT_EQ(PickLine(s, 0), Padded("Shipped")); });
    run.Push(Esc).Type("s").Then([&](const platform::Screen& s) {
      EXPECT_TRUE(NoticeLine(s, 1).starts_with("The damaged library file is kept as"))
          << NoticeLine(s, 1);
    });
    run.Type(" ").Push(Esc).Type("q");
    ASSERT_TRUE(run.Go());
    EXPECT_EQ(FileText(lib.user.string() + ".bak"), "{\"drivers\": [");
    EXPECT_NE(box::ReadLibrary(box::SingleLibrary(lib.user.string())).Find("Default"), nullptr);
  }
  // A library that is a link: the damaged file is kept beside the file the
  // link leads to, under that file's name, which the notice gives (bytes of
  // it that are no UTF-8 shown as '?').
  for (const std::string& name : {std::string("speakers.json"), std::string("\x80\xff.json")}) {
    SCOPED_TRACE("not JSON, behind a link to " + name);
    Libraries lib;
    const fs::path real = lib.dir.Path() / "dotfiles" / name;
    fs::create_directories(real.parent_path());
    std::ofstream(real) << "{\"drivers\": [";
    fs::create_directories(lib.user.parent_path());
    fs::create_symlink(real, lib.user);
    TempDir dir;
    Session run(dir.Path());
    run.Program().SetDriverLibrary(lib.Paths());
    run.Type("d").Type("s").Then([&](const platform::Screen& s) {
      EXPECT_TRUE(NoticeLine(s, 1).starts_with("The damaged library file is kept as"))
          << NoticeLine(s, 1);
      const std::string shown = name == "speakers.json" ? name : "??.json";
      EXPECT_TRUE(NoticeLine(s, 2).starts_with(shown + ".bak beside it. ")) << NoticeLine(s, 2);
    });
    run.Type(" ").Push(Esc).Type("q");
    ASSERT_TRUE(run.Go());
    EXPECT_TRUE(fs::is_symlink(lib.user));
    EXPECT_EQ(FileText(real.string() + ".bak"), "{\"drivers\": [");
    EXPECT_FALSE(fs::exists(lib.user.string() + ".bak"));
    EXPECT_NE(box::ReadLibrary(box::SingleLibrary(real.string())).Find("Default"), nullptr);
  }
  {
    SCOPED_TRACE("a bad entry");
    Libraries lib;
    fs::create_directories(lib.user.parent_path());
    std::ofstream(lib.user) << R"({"drivers": [{"ID": "Bad", "fS": 1}, {"ID": "Good", "fS": 41,
        "VAS": 30, "QES": 0.4, "QMS": 5, "RE": 6, "SD": 200, "PE": 60, "xmax": 4}]})";
    TempDir dir;
    Session run(dir.Path());
    run.Program().SetDriverLibrary(lib.Paths());
    run.Type("dl").Then([&](const platform::Screen& s) {
      EXPECT_TRUE(NoticeLine(s, 0).starts_with("User library: driver 1 (\"Bad\"): VAS is missing"))
          << NoticeLine(s, 0);
    });
    run.Type(" ").Then([&](const platform::Screen& s) {
      EXPECT_EQ(PickLine(s, 0), Padded("Good"));
      EXPECT_EQ(PickLine(s, 1), Padded(""));
    });
    run.Push(Enter).Push(Enter).Type("q");
    ASSERT_TRUE(run.Go());
    EXPECT_EQ(run.Program().Slots()[0].driver.fS, 41.0);
  }
}

// A driver saved by S in one run (`Saver`, whose session file holds it in
// A) and loaded by L in another (`Loader`, a new session in another folder):
// the same values to the last bit, in the program and in its session file.
template <class Saver, class Loader, class Encode, class Decode>
void SavedAndLoadedInANewSessionIsTheSameDriver(const std::string& saverSession,
                                                const std::string& loaderSession, Encode encode,
                                                Decode decode) {
  Libraries lib;
  const core::DriverData odd = OddDriver("Odd one", 3.3);
  TempDir first, second;
  WriteBytes(first.Path() / saverSession, encode(odd));
  {
    Saver run(first.Path());
    run.Program().SetDriverLibrary(lib.Paths());
    run.Type("ds").Type(" ").Push(Esc).Type("q");
    ASSERT_TRUE(run.Go());
  }
  Loader run(second.Path());
  run.Program().SetDriverLibrary(lib.Paths());
  run.Type("dl").Push(Enter).Push(Enter).Type("q");
  ASSERT_TRUE(run.Go());
  ExpectSameDriver(Trimmed(run.Program().Slots()[0].driver), odd);
  ExpectSameDriver(Trimmed(decode(ReadBytes(second.Path() / loaderSession))), odd);
}

}  // namespace library_keys

}  // namespace testing_support
