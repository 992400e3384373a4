// The driver library: reading the user's and the installed file, bad
// entries reported by name while the good ones stay, the save (new file,
// added, replaced, a damaged file kept as .bak, a link followed), the exact
// numbers of a save and a read, and where the files are.
#include "box/driver_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmpfs.h"

namespace {

namespace fs = std::filesystem;
using box::DriverLibrary;
using box::LibraryDriver;

// The bytes come back untranslated, so they can be compared with what was written. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary, so the file is closed, and its bytes written out, at the end of
  // this statement. An existing file is overwritten, and a link is written through.
  std::ofstream(p, std::ios::binary) << text;
}

// A whole entry's JSON with one field replaced (or taken away with an
// empty replacement).
std::string Entry(const std::string& id, const std::string& field = "",
                  const std::string& value = "") {
  std::vector<std::pair<std::string, std::string>> fields{
      {"ID", "\"" + id + "\""}, {"fS", "40.0"},  {"VAS", "28.3"},
      {"QES", "0.399"},         {"QMS", "9.35"}, {"RE", "6.0"},
      {"SD", "220.0"},          {"PE", "80.0"},  {"xmax", "4.0"},
  };
  std::string text = "{";
  bool first = true;
  for (auto& [name, v] : fields) {
    // Entry("X", "fS") ends up here: a field named without a value is left out of the object.
    if (name == field && value.empty()) continue;
    text += (first ? "" : ", ") + ("\"" + name + "\": ") + (name == field ? value : v);
    first = false;
  }
  // A name that is not in the list above, such as maker or notes, is added at the end instead of
  // replacing anything.
  if (!field.empty() &&
      std::none_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field; }))
    text += ", \"" + field + "\": " + value;
  return text + "}";
}

// Entries go in as they are given, so a test can put [1, 2] or a broken object where a driver
// belongs.
std::string Library(const std::vector<std::string>& entries) {
  std::string text = "{\"drivers\": [";
  for (size_t i = 0; i < entries.size(); ++i) text += (i ? ",\n" : "\n") + entries[i];
  return text + "\n]}\n";
}

// The order is the library's own, so comparing the result with a list checks the sorting as well
// as the content.
std::vector<std::string> Ids(const DriverLibrary& l) {
  std::vector<std::string> ids;
  for (const LibraryDriver& d : l.Drivers()) ids.push_back(d.id);
  return ids;
}

// The numbers are those of Entry, so a driver saved from here and one read from text differ only
// in what a test sets. The ID is stored twice, as the library's text and in the record's own
// bytes.
LibraryDriver Driver(const std::string& id, double fS = 40.0) {
  LibraryDriver d;
  d.id = id;
  core::SetDriverId(d.data, id);
  d.data.fS = fS, d.data.VAS = 28.3, d.data.QES = 0.399, d.data.QMS = 9.35;
  d.data.RE = 6.0, d.data.SD = 220.0, d.data.PE = 80.0, d.data.xmax = 4.0;
  return d;
}

TEST(DriverLibraryTest, ReadsEveryFieldInBothFormsAndKeepsTheDriversInTheOrderOfTheirIds) {
  DriverLibrary l;
  // A field may be a bare number or an object with a value and its unit; the second entry mixes
  // both. Its ID loses the trailing blanks, and the key that no field uses, extra, is passed over
  // without a problem.
  l.AddText(Library({Entry("woofer B"),
                     R"({"ID": "Alpha   ", "fS": {"value": 35.5, "unit": "Hz"}, "VAS": 52.1,
                         "QES": 0.54, "QMS": {"value": 2.1, "unit": ""}, "RE": 5.27, "SD": 210,
                         "PE": 100, "xmax": {"value": 4, "unit": "mm"}, "maker": "M",
                         "model": "X-1", "notes": "measured", "extra": [1, 2]})",
                     Entry("Woofer A")}),
            "lib.json", "Library", false);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(l.Problems().empty()) << l.Problems().front();
  EXPECT_EQ(Ids(l), (std::vector<std::string>{"Alpha", "Woofer A", "woofer B"}));
  const LibraryDriver* a = l.Find("Alpha");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(core::DriverIdText(a->data), "Alpha");
  EXPECT_EQ(a->data.fS, 35.5);
  EXPECT_EQ(a->data.VAS, 52.1);
  EXPECT_EQ(a->data.QES, 0.54);
  EXPECT_EQ(a->data.QMS, 2.1);
  EXPECT_EQ(a->data.RE, 5.27);
  EXPECT_EQ(a->data.SD, 210.0);
  EXPECT_EQ(a->data.PE, 100.0);
  EXPECT_EQ(a->data.xmax, 4.0);
  EXPECT_EQ(a->maker, "M");
  EXPECT_EQ(a->model, "X-1");
  EXPECT_EQ(a->notes, "measured");
  EXPECT_FALSE(a->installed);
  EXPECT_EQ(l.Find("nobody"), nullptr);
}

// Runs of digits compare as numbers and letters without regard to case: 5 comes before 10, and
// "generic 6.5" falls between the capitalised names. "Generic 005x" counts as 5 with something
// after it, so it follows "Generic 5". B02 and B2 have equal numbers, and B02 comes first although
// the file gives it last.
TEST(DriverLibraryTest, IdsAreInTheOrderOfTheirLettersAndNumbers) {
  DriverLibrary l;
  l.AddText(
      Library({Entry("Generic 15"), Entry("Generic 5"), Entry("generic 6.5"), Entry("Generic 10"),
               Entry("alpha"), Entry("Generic 005x"), Entry("B2"), Entry("B10"), Entry("B02")}),
      "lib.json", "Library", false);
  EXPECT_EQ(Ids(l),
            (std::vector<std::string>{"alpha", "B02", "B2", "B10", "Generic 5", "Generic 005x",
                                      "generic 6.5", "Generic 10", "Generic 15"}));
}

// The entry under test stands second of three, so each line has to say driver 2, and the good
// entries on both sides show that reading goes on after a bad one.
TEST(DriverLibraryTest, ABadEntryIsOneLineNamingItAndTheGoodOnesStay) {
  struct Case {
    std::string entry;
    std::string line;  // the problem, after "lib.json: "
  };
  // The line quotes the ID as soon as there is a usable text, with a control character shown as a
  // question mark. An ID that is a number counts as none, and one made of blanks is empty once
  // they are trimmed. The limits are the driver window's: QMS ends at 99.999, so 100 is out.
  const std::vector<Case> cases{
      {"[1, 2]", "driver 2: not an object; left out"},
      {R"({"fS": 40})", "driver 2: no ID; left out"},
      {Entry("X", "ID", "7"), "driver 2: no ID; left out"},
      {Entry("   "), "driver 2: the ID is empty; left out"},
      {Entry("Thirteen char"),
       "driver 2 (\"Thirteen char\"): the ID has more than 12 characters; left out"},
      {Entry("Bell\\u0007"),
       "driver 2 (\"Bell?\"): the ID has a character the driver window cannot show; left out"},
      {Entry("Euro \\u20ac"),
       "driver 2 (\"Euro €\"): the ID has a character the driver window cannot show; left out"},
      {Entry("X", "fS"), "driver 2 (\"X\"): fS is missing; left out"},
      {Entry("X", "QES", "\"0.4\""), "driver 2 (\"X\"): QES is not a number; left out"},
      {Entry("X", "RE", "null"), "driver 2 (\"X\"): RE is not a number; left out"},
      {Entry("X", "SD", "-1"),
       "driver 2 (\"X\"): SD is -1, the driver window takes 0 to 9999.9; left out"},
      {Entry("X", "QMS", "100"),
       "driver 2 (\"X\"): QMS is 100, the driver window takes 0 to 99.999; left out"},
      {Entry("X", "fS", R"({"value": 40, "unit": "kHz"})"),
       "driver 2 (\"X\"): fS is in 'kHz', not in 'Hz'; left out"},
      {Entry("X", "fS", R"({"unit": "Hz"})"), "driver 2 (\"X\"): fS has no value; left out"},
      {Entry("X", "notes", "3"), "driver 2 (\"X\"): notes is not text; left out"},
      {Entry("Good"), "driver 2 (\"Good\"): the ID again; the first one is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    DriverLibrary l;
    // The first Good has fS 41 and the repeated one Entry's 40, which tells at the end which of
    // them was kept.
    l.AddText(Library({Entry("Good", "fS", "41"), c.entry, Entry("Other")}), "lib.json", "Library",
              false);
    ASSERT_EQ(l.Problems().size(), 1u);
    EXPECT_EQ(l.Problems()[0], "lib.json: " + c.line);
    EXPECT_EQ(Ids(l), (std::vector<std::string>{"Good", "Other"}));
    EXPECT_EQ(l.Find("Good")->data.fS, 41.0);  // the first of the same ID
  }
}

TEST(DriverLibraryTest, AFileThatIsNoLibraryIsOneLineAndTheOtherFileStays) {
  struct Case {
    std::string name;
    std::string text;  // empty: a folder in the file's place
    std::string line;  // after the file's path
  };
  const std::vector<Case> cases{
      {"not JSON", "{\"drivers\": [\n  {\"ID\": \"A\",,}\n]}",
       ": not a driver library: not JSON (line 2, column 14)"},
      {"a number beyond a double", Library({Entry("X", "VAS", "1e999")}),
       ": not a driver library: not JSON (a number too large for a double)"},
      {"empty", "", ": cannot be read: Is a directory"},
      {"no list", R"({"driver": []})", ": not a driver library: no \"drivers\" list"},
      {"list of the wrong kind", R"({"drivers": {"ID": "A"}})",
       ": not a driver library: no \"drivers\" list"},
      {"an array", R"([{"ID": "A"}])", ": not a driver library: no \"drivers\" list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path user = dir.Path() / "user" / "drivers.json";
    const fs::path installed = dir.Path() / "installed" / "drivers.json";
    // A folder can be opened by name but not read as a file, which gives a read error that does
    // not depend on permissions, so it also works for root.
    if (c.text.empty())
      fs::create_directories(user);
    else
      WriteText(user, c.text);
    WriteText(installed, Library({Entry("Shipped")}));
    const DriverLibrary l = box::ReadLibrary({user.string(), installed.string()});
    ASSERT_EQ(l.Problems().size(), 1u);
    EXPECT_EQ(l.Problems()[0], user.string() + c.line);
    EXPECT_EQ(Ids(l), std::vector<std::string>{"Shipped"});
    EXPECT_TRUE(l.Find("Shipped")->installed);
  }
}

// Problems() gives the path of the file, Notes() the same findings with a short label in its
// place: User library, Installed library, or Library for a single named file.
TEST(DriverLibraryTest, ANoticeNamesTheFileByWhatItIsAndANamedFileMustBeThere) {
  testing_support::TempDir dir;
  const fs::path user = dir.Path() / "user.json";
  const fs::path installed = dir.Path() / "installed.json";
  WriteText(user, Library({Entry("Bad", "fS")}));
  WriteText(installed, "[]");
  const DriverLibrary both = box::ReadLibrary({user.string(), installed.string()});
  EXPECT_EQ(both.Notes(), (std::vector<std::string>{
                              "User library: driver 1 (\"Bad\"): fS is missing; left out",
                              "Installed library: not a driver library: no \"drivers\" list"}));
  // Both files could be read, one with a bad entry and one with the wrong shape, so neither counts
  // as unreadable.
  EXPECT_FALSE(both.Unreadable());
  // A file named on the command line is one the user means: its absence is
  // told, and counts as a file that cannot be read.
  const DriverLibrary named =
      box::ReadLibrary(box::SingleLibrary((dir.Path() / "no.json").string()));
  EXPECT_EQ(named.Problems(), std::vector<std::string>{(dir.Path() / "no.json").string() +
                                                       ": cannot be read: no such file"});
  EXPECT_EQ(named.Notes(), std::vector<std::string>{"Library: cannot be read: no such file"});
  EXPECT_TRUE(named.Unreadable());
}

TEST(DriverLibraryTest, TheUsersDriverStandsForTheInstalledOneOfTheSameIdAndMissingFilesAreEmpty) {
  testing_support::TempDir dir;
  const fs::path user = dir.Path() / "user.json";
  const fs::path installed = dir.Path() / "installed.json";
  // With neither file there the library is empty and nothing is reported, unlike the single named
  // file of the test above.
  EXPECT_TRUE(box::ReadLibrary({user.string(), installed.string()}).Drivers().empty());
  EXPECT_TRUE(box::ReadLibrary({user.string(), installed.string()}).Problems().empty());
  WriteText(user, Library({Entry("Both", "fS", "50")}));
  WriteText(installed, Library({Entry("Both", "fS", "60"), Entry("Shipped")}));
  // The same ID in two files is no problem, whereas a repeat inside one file is reported. The
  // user's 50 wins over the installed 60, and the installed flag follows the entry that was kept.
  const DriverLibrary l = box::ReadLibrary({user.string(), installed.string()});
  EXPECT_TRUE(l.Problems().empty());
  EXPECT_EQ(Ids(l), (std::vector<std::string>{"Both", "Shipped"}));
  EXPECT_EQ(l.Find("Both")->data.fS, 50.0);
  EXPECT_FALSE(l.Find("Both")->installed);
}

// Saves go to a path whose folders do not exist at first, so a test either lets the save make them
// or calls WriteText, which makes them itself.
class LibrarySaveTest : public ::testing::Test {
 protected:
  // This has to stay above path_, which is built from it: members are initialised in the order of
  // their declaration.
  testing_support::TempDir dir_;
  fs::path path_ = dir_.Path() / "data" / "loudspeaker-suite" / "drivers.json";
  std::string Path() const { return path_.string(); }
  std::string Backup() const { return path_.string() + ".bak"; }
  // The count includes the library itself, so 1 means that no backup or temporary file is left.
  // The folder must exist by then, or the iterator throws.
  size_t FilesBeside() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(path_.parent_path()), fs::directory_iterator()));
  }
};

TEST_F(LibrarySaveTest, ANewLibraryIsMadeWithItsFoldersAndReadsBackToTheDriver) {
  LibraryDriver d = Driver("Woofer");
  d.notes = "fitted";
  const box::SaveResult r = box::SaveToLibrary(Path(), d);
  ASSERT_TRUE(r.saved) << r.error;
  EXPECT_FALSE(r.replaced);
  EXPECT_FALSE(r.keptBackup);
  EXPECT_EQ(FilesBeside(), 1u);
  // A library made from nothing is readable by others; the next test shows that a file already
  // there keeps its own mode.
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  const DriverLibrary l = box::ReadLibrary(box::SingleLibrary(Path()));
  EXPECT_TRUE(l.Problems().empty());
  ASSERT_EQ(Ids(l), std::vector<std::string>{"Woofer"});
  EXPECT_EQ(l.Drivers()[0].notes, "fitted");
  // The exact text fixes the layout: the ID first, the numbers in one set order with a decimal
  // point even when whole, and the empty maker and model left out.
  EXPECT_EQ(ReadText(path_), R"({
  "drivers": [
    {
      "ID": "Woofer",
      "fS": 40.0,
      "VAS": 28.3,
      "QES": 0.399,
      "QMS": 9.35,
      "RE": 6.0,
      "SD": 220.0,
      "PE": 80.0,
      "xmax": 4.0,
      "notes": "fitted"
    }
  ]
}
)");
  EXPECT_TRUE(box::UserLibraryHas(Path(), "Woofer"));
  EXPECT_FALSE(box::UserLibraryHas(Path(), "Tweeter"));
}

TEST_F(LibrarySaveTest, ASaveAddsOrReplacesItsIdAndLeavesEveryOtherEntryAsItWas) {
  // The reader leaves this entry out because fS is text, but a save must carry it along whole,
  // with the keys it does not know.
  const std::string bad = R"({"ID": "Broken", "fS": "forty", "mine": [1, {"a": null}]})";
  WriteText(path_, R"({"version": 3, "drivers": [)" + Entry("Old", "notes", "\"mine\"") + ", " +
                       bad + ", " + Entry("Keep", "maker", "\"Z\"") + "]}");
  ::chmod(Path().c_str(), 0600);
  // Old is already in the file and New is not, so the two saves take both ways: replacing in place
  // and adding at the end.
  box::SaveResult r = box::SaveToLibrary(Path(), Driver("Old", 44.0));
  ASSERT_TRUE(r.saved) << r.error;
  EXPECT_TRUE(r.replaced);
  r = box::SaveToLibrary(Path(), Driver("New", 45.0));
  ASSERT_TRUE(r.saved) << r.error;
  EXPECT_FALSE(r.replaced);
  EXPECT_FALSE(r.keptBackup);
  EXPECT_EQ(FilesBeside(), 1u);  // nothing left beside it, no backup of a good file
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // The ordered parse keeps the members in file order and compares them in that order, so the
  // check of the bad entry below would also notice its keys being rearranged.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(ReadText(path_));
  EXPECT_EQ(j["version"], 3);
  ASSERT_EQ(j["drivers"].size(), 4u);
  EXPECT_EQ(j["drivers"][0]["ID"], "Old");  // replaced in its place
  EXPECT_EQ(j["drivers"][0]["fS"], 44.0);
  EXPECT_EQ(j["drivers"][0]["notes"], "mine");  // what the window has no field for stays
  EXPECT_EQ(j["drivers"][1], nlohmann::ordered_json::parse(bad));
  EXPECT_EQ(j["drivers"][2]["maker"], "Z");
  EXPECT_EQ(j["drivers"][3]["ID"], "New");
  const DriverLibrary l = box::ReadLibrary(box::SingleLibrary(Path()));
  EXPECT_EQ(Ids(l), (std::vector<std::string>{"Keep", "New", "Old"}));
  // The one problem is the Broken entry, still in the file and still reported after two saves.
  EXPECT_EQ(l.Problems().size(), 1u);
}

TEST_F(LibrarySaveTest, ADamagedFileIsKeptAsBakAndTheNewOneHoldsTheDriver) {
  // Three kinds of damage: JSON cut short, valid JSON that is no library, and bytes that are not
  // text. Each is moved aside in full rather than merged.
  for (const std::string& damaged : {std::string("{\"drivers\": [ {\"ID\": \"A\""),
                                     std::string("[1, 2, 3]"), std::string("\xff\xfe")}) {
    SCOPED_TRACE(damaged);
    WriteText(path_, damaged);
    // The backup of the round before is removed, so one found after the save was made by that
    // save.
    fs::remove(Backup());
    const box::SaveResult r = box::SaveToLibrary(Path(), Driver("Fresh"));
    ASSERT_TRUE(r.saved) << r.error;
    EXPECT_TRUE(r.keptBackup);
    EXPECT_EQ(ReadText(Backup()), damaged);
    EXPECT_EQ(Ids(box::ReadLibrary(box::SingleLibrary(Path()))), std::vector<std::string>{"Fresh"});
    EXPECT_EQ(FilesBeside(), 2u);
  }
}

TEST_F(LibrarySaveTest, ALinkIsFollowedAndWhatCannotBeSavedIntoIsOneLine) {
  const fs::path real = dir_.Path() / "dotfiles" / "drivers.json";
  WriteText(real, Library({Entry("Linked")}));
  // The save cannot have made this folder yet, and the link needs it to exist.
  fs::create_directories(path_.parent_path());
  fs::create_symlink(real, path_);
  ASSERT_TRUE(box::SaveToLibrary(Path(), Driver("Added")).saved);
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(Ids(box::ReadLibrary(box::SingleLibrary(real.string()))),
            (std::vector<std::string>{"Added", "Linked"}));

  const fs::path folder = dir_.Path() / "a folder";
  fs::create_directories(folder);
  box::SaveResult r = box::SaveToLibrary(folder.string(), Driver("X"));
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.error, "cannot save into " + folder.string() + ": Is a directory");
  // The empty path is what UserLibraryPath gives when no folder can be found, which is why the
  // message speaks of the two variables.
  r = box::SaveToLibrary("", Driver("X"));
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.error, "cannot save into : no folder for it (neither XDG_DATA_HOME nor HOME is set)");
  const fs::path under = dir_.Path() / "file" / "drivers.json";
  // A plain file stands where a folder is needed, so the library's folder cannot be made. Only the
  // first 16 characters of the message are compared, without the path and the reason.
  WriteText(dir_.Path() / "file", "x");
  r = box::SaveToLibrary(under.string(), Driver("X"));
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.error.substr(0, 16), "cannot save into");
}

// A library that is a link to a file on another file system (a small
// tmpfs), a good library, a damaged one or none yet: the save writes the new
// file, and the backup of a damaged one, beside the file the link leads to,
// and the link stays a link.
TEST_F(LibrarySaveTest, LinkToAnotherFileSystemIsSavedWhereItLeads) {
  struct LinkCase {
    const char* name;
    std::string old;  // empty: the link dangles
    bool damaged;
    std::vector<std::string> ids;  // the library's afterwards
  };
  const LinkCase cases[] = {
      {"a library", Library({Entry("Linked")}), false, {"Added", "Linked"}},
      {"a damaged file", "{\"drivers\": [", true, {"Added"}},
      {"a dangling link", "", false, {"Added"}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path other = dir.Path() / "mnt";
    // A rename cannot cross file systems, so a temporary file made beside the link could not take
    // the place of the file it leads to. Declared after dir, the mount is destroyed first, while
    // its folder still exists.
    testing_support::Tmpfs tmpfs(other, "size=64k");
    // Mounting needs rights that a test run may not have; the skip leaves the whole test, not just
    // this case.
    if (!tmpfs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs.Why();
    const fs::path real = other / "speakers.json";
    if (!c.old.empty()) WriteText(real, c.old);
    const fs::path link = dir.Path() / "data" / "drivers.json";
    fs::create_directories(link.parent_path());
    fs::create_symlink(real, link);
    const box::SaveResult r = box::SaveToLibrary(link.string(), Driver("Added"));
    ASSERT_TRUE(r.saved) << r.error;
    const bool damaged = c.damaged;
    EXPECT_EQ(r.keptBackup, damaged);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Ids(box::ReadLibrary(box::SingleLibrary(real.string()))), c.ids);
    if (damaged) {
      EXPECT_EQ(ReadText(other / "speakers.json.bak"), c.old);
      // The result gives the bare file name, taken from the file the link leads to and not from
      // the link.
      EXPECT_EQ(r.backupName, "speakers.json.bak");
    }
    // Nothing but the file and its backup beside it, the link alone beside
    // the link.
    for (const fs::path& folder : {link.parent_path(), other})
      for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "drivers.json" || name == "speakers.json" ||
                    (damaged && name == "speakers.json.bak"))
            << "left behind: " << e.path();
      }
  }
}

TEST_F(LibrarySaveTest, EveryValueReadsBackExactly) {
  // These are values that rounding would spoil: a sum that is not quite 0.3, the smallest
  // subnormal and the smallest normal number, and the real just below 40.
  std::vector<double> values{0.0,
                             0.1 + 0.2,
                             1.0 / 3.0,
                             9999.9,
                             5e-324,
                             std::nextafter(40.0, 0.0),
                             2.2250738585072014e-308};
  // Numbers with every bit of their mantissa used, from 1e-6 to 100.
  std::mt19937_64 rng(23);
  // The shift leaves 53 random bits, as many as a double's mantissa holds, and the division brings
  // them below 1. The power of ten follows the length of the list: 1e-6 at length 9, 100 at length
  // 17.
  while (values.size() < 6 * box::kLibraryFields.size())
    values.push_back(static_cast<double>(rng() >> 11) / static_cast<double>(1ull << 53) *
                     std::pow(10.0, static_cast<double>(values.size() % 9) - 6.0) * 99.0);
  std::vector<LibraryDriver> saved;
  for (size_t i = 0; i * box::kLibraryFields.size() < values.size(); ++i) {
    LibraryDriver d = Driver("V" + std::to_string(i));
    for (size_t k = 0; k < box::kLibraryFields.size(); ++k) {
      const box::LibraryField& f = box::kLibraryFields[k];
      // The value is cut to the field's maximum, since the reader would leave out a driver with a
      // larger one.
      d.data.*f.value = std::min(values[i * box::kLibraryFields.size() + k], f.max);
    }
    // All drivers go into one file, so the first ones are read and written again by each later
    // save and must keep their bits through every round.
    ASSERT_TRUE(box::SaveToLibrary(Path(), d).saved);
    saved.push_back(d);
  }
  const DriverLibrary l = box::ReadLibrary(box::SingleLibrary(Path()));
  for (const LibraryDriver& d : saved) {
    const LibraryDriver* back = l.Find(d.id);
    ASSERT_NE(back, nullptr);
    for (const box::LibraryField& f : box::kLibraryFields) {
      SCOPED_TRACE(std::string(f.name) + " of " + d.id);
      EXPECT_EQ(std::bit_cast<uint64_t>(back->data.*f.value),
                std::bit_cast<uint64_t>(d.data.*f.value));
    }
    EXPECT_EQ(back->data.ID, d.data.ID);
  }
}

TEST(DriverLibraryTest, TheUsersLibraryFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string path;
  };
  // A relative XDG_DATA_HOME is ignored, and an empty one counts as unset; both fall back to
  // .local/share under the home folder. With no usable variable the path is empty.
  const std::vector<Case> cases{
      {"/data", "/home/u", "/data/loudspeaker-suite/drivers.json"},
      {"relative/data", "/home/u", "/home/u/.local/share/loudspeaker-suite/drivers.json"},
      {"", "/home/u", "/home/u/.local/share/loudspeaker-suite/drivers.json"},
      {nullptr, "/home/u", "/home/u/.local/share/loudspeaker-suite/drivers.json"},
      {"/data", nullptr, "/data/loudspeaker-suite/drivers.json"},
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // The null pointers are replaced first, because a std::string must not be made from one.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(box::UserLibraryPath(c.xdg, c.home), c.path);
  }
}

TEST(DriverLibraryTest, ASystemsDriverHasItsIdInTheLibraryWithoutThePaddingBlanks) {
  struct Case {
    std::string bytes;  // the ID as a system holds it
    std::string id;
  };
  // LibraryIdOf trims the trailing blanks and turns the PC's bytes into UTF-8. It gives an empty
  // text when the library could not hold the ID: 13 characters, a control character, or nothing
  // but blanks.
  const std::vector<Case> cases{
      {"Default     ", "Default"},  // selvaran's built-in ID
      {"Woofer 8", "Woofer 8"},
      {"\x82t\x82", "été"},  // the PC's é
      {"12345678901 ", "12345678901"},
      {"1234567890123", ""},  // longer than the window's field
      {"Tab\t", ""},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    core::DriverData d;
    core::SetDriverId(d, c.bytes);
    EXPECT_EQ(box::LibraryIdOf(d), c.id);
  }
}

}  // namespace
