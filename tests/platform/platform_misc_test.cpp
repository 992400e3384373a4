/*
 * Checks the platform helpers through their public calls: code page 437 and UTF-8 text, file
 * reading, binary records, the printer file, and the machine that joins keys, screen and adapter.
 * The text and record tests convert there and back, so a slip in either direction shows. Tests
 * that write to disk do so in a temporary folder of their own, and the machine tests take their
 * keys from a script, so they wait for no typing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/cp437.h"
#include "platform/file_read.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/printer.h"
#include "platform/records.h"
#include "platform/utf8.h"
#include "tests/support/temp_dir.h"

using namespace platform;

TEST(Cp437, EveryByteRoundTripsThroughItsGlyph) {
  // Starts at 1 because byte 0 shows as a space, which cannot come back as 0.
  for (int b = 1; b < 256; ++b) {
    const std::string utf8 = Cp437ToUtf8(static_cast<uint8_t>(b));
    const std::string back = Utf8ToCp437(utf8);
    ASSERT_EQ(back.size(), 1u) << b;
    // Byte 255 is a no-break space; every other byte comes back as itself.
    EXPECT_EQ(static_cast<uint8_t>(back[0]), b) << b;
  }
}

TEST(Cp437, SymbolsTheProgramsUse) {
  // Twenty symbols against twenty bytes in the same order: » is 0xAF, ╝ is 0xBC.
  EXPECT_EQ(Utf8ToCp437("»°∞²√πµΩ┌─┐│└┘╔═╗║╚╝"),
            "\xAF\xF8\xEC\xFD\xFB\xE3\xE6\xEA\xDA\xC4\xBF\xB3\xC0\xD9\xC9\xCD\xBB\xBA\xC8\xBC");
  EXPECT_EQ(Utf8ToCp437("\u2126"), "\xEA");  // the ohm sign
  EXPECT_EQ(Utf8ToCp437("€"), "?");          // no code page 437 form
  EXPECT_EQ(Utf8ToCp437("\xE9"), "\x82");    // a stray byte is taken as Latin-1 (é)
  // Control bytes from a file show as their glyphs, never as controls.
  EXPECT_EQ(Cp437ToUtf8(static_cast<uint8_t>(27)), "←");
  EXPECT_EQ(Cp437ToUtf8(static_cast<uint8_t>(0)), " ");
}

TEST(Utf8, EncodesAndDecodesOneCharacterAtATime) {
  struct Case {
    const char* name;
    std::string text;
    // A byte offset, not a character count: in "x∞" the second character is at 1 and takes 3
    // bytes.
    size_t at;
    std::optional<Utf8Char> want;
  };
  // One text is split into two literals because A is a hex digit: joined, \xE2A would be read as a
  // single escape.
  const Case cases[] = {
      {"ASCII", "A", 0, Utf8Char{U'A', 1}},
      {"two bytes", "\xC2\xB5", 0, Utf8Char{U'µ', 2}},
      {"three bytes", "x\xE2\x88\x9E", 1, Utf8Char{U'∞', 3}},
      {"four bytes", "\xF0\x9F\x8E\xB5", 0, Utf8Char{U'\U0001F3B5', 4}},
      {"a continuation byte", "\xB5", 0, std::nullopt},
      {"cut short", "\xE2\x88", 0, std::nullopt},
      {"broken by an ASCII byte",
       "\xE2"
       "A\x9E",
       0, std::nullopt},
      {"a lead byte of 0xF8", "\xF8\x80\x80\x80\x80", 0, std::nullopt},
      {"past the end", "A", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Utf8Char> got = DecodeUtf8(c.text, c.at);
    // Must stop on a mismatch: past this line both sides hold a character or neither does, so
    // testing got alone is enough before want is read.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    EXPECT_EQ(got->cp, c.want->cp);
    EXPECT_EQ(got->size, c.want->size);
    // Encoding the character again must give exactly the bytes it was read from.
    std::string back;
    AppendUtf8(back, got->cp);
    EXPECT_EQ(back, c.text.substr(c.at, got->size));
  }
}

// Whole files, and what is refused in a file's place, without waiting on a
// FIFO; a file longer than the limit gives its first `limit` bytes.
TEST(ReadRegularFile, ReadsWholeFilesAndRefusesTheRest) {
  namespace fs = std::filesystem;
  testing_support::TempDir dir;
  // Byte i is the letter at i % 26, so contents can be checked from the index alone: byte 26 is
  // 'a' again. The stream is a temporary, closed at the end of its statement, before the path is
  // returned.
  auto file = [&dir](const char* name, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    std::ofstream(dir.Path() / name, std::ios::binary) << bytes;
    return (dir.Path() / name).string();
  };
  const std::string big = file("big", 300000);  // read in several growing pieces
  fs::create_directory(dir.Path() / "folder");
  // Nothing opens the other end, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0644), 0);
  fs::create_symlink("gone", dir.Path() / "dangling");
  using S = FileRead::Status;
  using K = FileRead::Kind;
  const struct {
    const char* name;
    std::string path;
    size_t limit;
    S status;
    K kind;
    size_t bytes;  // how many of the file's bytes come back
    const char* reason;
  } cases[] = {
      {"shorter than the limit", file("three", 3), 10, S::Read, K::Regular, 3, ""},
      {"exactly the limit", file("three", 3), 3, S::Read, K::Regular, 3, ""},
      {"a byte longer", file("three", 3), 2, S::TooLong, K::Regular, 2, ""},
      {"empty", file("empty", 0), 10, S::Read, K::Regular, 0, ""},
      {"large, within a larger limit", big, size_t{64} << 20, S::Read, K::Regular, 300000, ""},
      {"large, over the limit", big, 200000, S::TooLong, K::Regular, 200000, ""},
      {"missing", (dir.Path() / "none").string(), 10, S::Missing, K::Unknown, 0, ""},
      {"a dangling link", (dir.Path() / "dangling").string(), 10, S::Missing, K::Unknown, 0, ""},
      {"a folder", (dir.Path() / "folder").string(), 10, S::Unreadable, K::Folder, 0,
       "Is a directory"},
      {"a FIFO", (dir.Path() / "fifo").string(), 10, S::Unreadable, K::Other, 0,
       "not a regular file"},
      {"a device", "/dev/null", 10, S::Unreadable, K::Other, 0, "not a regular file"},
  };
  // Gives one file a mode that does not depend on the umask, 0600, for the mode check below. It
  // comes after the table because building the table creates the file.
  fs::permissions(dir.Path() / "empty", fs::perms::owner_read | fs::perms::owner_write);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileRead r = ReadRegularFile(c.path, c.limit);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.reason, c.reason);
    ASSERT_EQ(r.bytes.size(), c.bytes);
    for (size_t i = 0; i < r.bytes.size(); ++i)
      ASSERT_EQ(r.bytes[i], static_cast<char>('a' + i % 26)) << i;
    // The missing path and the dangling link have nothing to compare with: stat follows links and
    // would fail on both.
    if (c.kind == K::Unknown) continue;
    struct stat st {};
    ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
    EXPECT_EQ(r.device, static_cast<uint64_t>(st.st_dev));
    EXPECT_EQ(r.inode, static_cast<uint64_t>(st.st_ino));
    // The mask drops the file type bits: 0100600 becomes 0600.
    EXPECT_EQ(r.mode, st.st_mode & 07777);
    // The size is the file's full length even when the bytes are cut: "a byte longer" returns 2
    // bytes but reports 3.
    if (c.kind == K::Regular) {
      EXPECT_EQ(r.size, static_cast<uint64_t>(st.st_size));
    }
  }
}

TEST(Records, LittleEndianFieldsRoundTrip) {
  RecordWriter w;
  w.Text("Default", 15);
  w.Real(6.0);
  w.Word(0x0203);
  w.Int16(-2);
  w.Byte(7);
  w.Real(std::numeric_limits<double>::quiet_NaN());
  const auto& d = w.Data();
  // The fields lie end to end: text 0-14, real 15-22, word 23-24, Int16 25-26, byte 27, real
  // 28-35.
  ASSERT_EQ(d.size(), 15u + 8 + 2 + 2 + 1 + 8);
  EXPECT_EQ(d[7], 0);
  EXPECT_EQ(d[15 + 7], 0x40);  // 6.0 = 0x4018000000000000, high byte last
  EXPECT_EQ(d[15 + 6], 0x18);
  EXPECT_EQ(d[23], 0x03);
  EXPECT_EQ(d[24], 0x02);

  // Fields carry no tags, so they must be read in the order they were written.
  RecordReader r(d);
  EXPECT_EQ(r.Text(15), "Default");
  EXPECT_EQ(r.Real(), 6.0);
  EXPECT_EQ(r.Word(), 0x0203);
  EXPECT_EQ(r.Int16(), -2);
  EXPECT_EQ(r.Byte(), 7);
  // NaN is unequal even to itself, so an equality check would fail here.
  EXPECT_TRUE(std::isnan(r.Real()));
  // Reading exactly up to the end is not short; only the next read is.
  EXPECT_FALSE(r.Short());
  EXPECT_EQ(r.Real(), 0.0);  // past the end: zeros, and the reader says so
  EXPECT_TRUE(r.Short());
}

TEST(Printer, AppendsRowsInTheChosenEncoding) {
  const testing_support::TempDir dir;
  const auto path = (dir.Path() / "out.prn").string();
  std::vector<uint8_t> row(80, ' ');
  row[0] = 0xC9;  // ╔
  row.push_back(10);
  row.push_back(13);
  Printer utf8(path, PrinterEncoding::Utf8);
  ASSERT_TRUE(utf8.Ready());
  EXPECT_FALSE(std::filesystem::exists(path));  // asking leaves no empty file behind
  ASSERT_TRUE(utf8.WriteRow(row));
  // Opens the same path while the first printer still exists, and must add to its row, not replace
  // it.
  Printer raw(path, PrinterEncoding::Cp437);
  ASSERT_TRUE(raw.WriteRow(row));
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.size(), 84u + 82u);  // ╔ is three bytes in UTF-8
  EXPECT_EQ(all.substr(0, 3), "╔");
  // The first row takes 3 + 79 bytes, so its line feed is at 82, its carriage return at 83, and
  // the raw row begins at 84.
  EXPECT_EQ(all.substr(82, 3), "\n\r\xC9");
  EXPECT_FALSE(Printer((dir.Path() / "no/such/dir/p").string(), PrinterEncoding::Utf8).Ready());
  EXPECT_FALSE(Printer("", PrinterEncoding::Utf8).Ready());
}

TEST(Machine, ReadsScriptedKeysAndDiscardsKeysTypedAhead) {
  ScriptedBackend keys;
  keys.Burst({keys::Char('a'), keys::Char('b')}).Push(keys::F1);
  Machine m(keys, MachineConfig{});
  m.Windows().Write("shown");
  EXPECT_EQ(m.ReadKeyRaw(), keys::Char('a'));
  EXPECT_EQ(keys.LastScreen().At(0, 0).ch, 's');
  EXPECT_EQ(m.ReadKeyRaw(), keys::F1);  // 'b' was typed ahead and is lost
  // With the script used up, a read throws instead of waiting.
  EXPECT_THROW(m.ReadKeyRaw(), KeysExhausted);
}

TEST(Machine, AdapterDecidesMonochromeAndGraphics) {
  ScriptedBackend keys;
  MachineConfig cfg;
  cfg.adapter = AdapterKind::MDA;
  Machine mda(keys, cfg);
  EXPECT_TRUE(mda.Windows().Monochrome());
  // Asking for graphics on an adapter without them is ignored, not an error.
  mda.SetGraphicsMode(true);
  EXPECT_FALSE(mda.InGraphicsMode());

  cfg.adapter = AdapterKind::Hercules;
  Machine herc(keys, cfg);
  herc.SetGraphicsMode(true);
  EXPECT_TRUE(herc.InGraphicsMode());
  EXPECT_EQ(herc.Graphics().width, 720);
  EXPECT_EQ(herc.Graphics().height, 348);

  cfg.adapter = AdapterKind::VGA;
  // The setting overrides the adapter's own graphics but leaves it a colour one.
  cfg.graphicsDisabled = true;
  Machine none(keys, cfg);
  EXPECT_FALSE(none.Adapter().HasGraphics());
  EXPECT_FALSE(none.Windows().Monochrome());
}
