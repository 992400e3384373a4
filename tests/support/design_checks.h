// Checks of a box program's designs (box/design.h) that every program's
// tests share: a session file converted to a design and back is the same
// bytes, a design converted to a session file and back holds every value it
// gave, and the subcommands read --design and --set as they read the session
// file the design converts to.
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "box/design_face.h"
#include "box/design_text.h"
#include "box/export.h"
#include "platform/key.h"
#include "tests/support/export_run.h"
#include "tests/support/key_fuzz.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// The four records of a whole session file.
inline box::Records RecordsOf(const std::vector<uint8_t>& session) {
  box::Records records;
  const size_t size = session.size() / 4;
  for (size_t i = 0; i < 4; ++i)
    records.emplace_back(session.begin() + static_cast<std::ptrdiff_t>(i * size),
                         session.begin() + static_cast<std::ptrdiff_t>((i + 1) * size));
  return records;
}
inline std::vector<uint8_t> SessionOf(const box::Records& records) {
  std::vector<uint8_t> bytes;
  for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  return bytes;
}

// The session converted to a design and back is the same bytes, and the
// design written again is the same text. Returns the design.
inline std::string ExpectSessionRoundTrip(const box::DesignFace& design,
                                          const std::vector<uint8_t>& session) {
  const box::Records records = RecordsOf(session);
  const std::string text = design.write(records);
  const box::DesignRecords back = design.read(text, "design.json");
  EXPECT_EQ(back.failure, "");
  EXPECT_EQ(SessionOf(back.records), session) << text;
  EXPECT_EQ(design.write(back.records), text);
  return text;
}

// Sessions of random bytes: any ID, type code, order and real, NaN payloads
// included.
inline void ExpectRandomSessionsRoundTrip(const box::DesignFace& design, size_t sessionSize,
                                          uint32_t seed, int count) {
  Random rng(seed);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("random session " + std::to_string(i));
    ExpectSessionRoundTrip(design, RandomBytes(rng, sessionSize));
    if (::testing::Test::HasFailure()) return;
  }
}

// The value of an entry as the design gives it (a number, null, a string
// of DesignNumber's, or {"value": ...}), bit for bit.
inline uint64_t EntryBits(const nlohmann::json& e) {
  const nlohmann::json& v = e.is_object() ? e["value"] : e;
  const std::optional<double> d = box::DesignValue(v);
  EXPECT_TRUE(d) << v.dump();
  return std::bit_cast<uint64_t>(d.value_or(0.0));
}

// The design `text` converted to a session file and back gives every
// system's ID and every value it gave exactly (what it leaves out is
// filled in). Returns the design written back.
inline std::string ExpectDesignValuesHeld(const box::DesignFace& design, const std::string& text) {
  const box::DesignRecords read = design.read(text, "design.json");
  EXPECT_EQ(read.failure, "");
  if (!read.failure.empty()) return "";
  const std::string again = design.write(read.records);
  const nlohmann::json given = nlohmann::json::parse(text);
  const nlohmann::json back = nlohmann::json::parse(again);
  for (const nlohmann::json& sys : given["systems"]) {
    const std::string letter = sys["system"];
    SCOPED_TRACE("system " + letter);
    const nlohmann::json& out = back["systems"][static_cast<size_t>(letter[0] - 'A')];
    EXPECT_EQ(out["system"], letter);
    if (sys.contains("id")) {
      EXPECT_EQ(out["id"], sys["id"]);
    }
    for (const char* block : {"inputs", "stored"}) {
      if (!sys.contains(block)) continue;
      for (const auto& [name, entry] : sys[block].items()) {
        SCOPED_TRACE(std::string(block) + " " + name);
        EXPECT_TRUE(out[block].contains(name));
        if (!out[block].contains(name)) continue;
        EXPECT_EQ(EntryBits(out[block][name]), EntryBits(entry))
            << out[block][name].dump() << " for " << entry.dump();
      }
    }
  }
  return again;
}

// What `PROGRAM convert` makes of `in` (with `more` options): the output
// file's bytes; the run must succeed silently.
inline std::vector<uint8_t> Converted(const box::BoxProgramDef& def,
                                      const std::filesystem::path& in,
                                      const std::filesystem::path& out,
                                      const std::vector<std::string>& more = {}) {
  std::vector<std::string> args{in.string(), "--output=" + out.string()};
  args.insert(args.end(), more.begin(), more.end());
  const SubcommandRun r = RunBoxSubcommand(def, "convert", args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  return ReadBytes(out);
}

// The session file `in` with `sets` applied ("--set=A.VB=50"), converted
// to a design and back: the session file `out`, whose bytes this returns.
inline std::vector<uint8_t> SetSession(const box::BoxProgramDef& def,
                                       const std::filesystem::path& in,
                                       const std::filesystem::path& out,
                                       const std::vector<std::string>& sets) {
  const std::filesystem::path design = out.string() + ".json";
  Converted(def, in, design, sets);
  return Converted(def, design, out);
}

// The session file `ses` converted to a design and to a session file with
// `sets` applied; then `run(args)` with each of --session (of the set
// session), --design (of the design, with the sets) gives the same output:
// the subcommand reads a design and its --set values as it reads the session
// file they convert to. `args` holds the subcommand's other options; an
// "@OUT" in them is a file of the run's own.
inline void ExpectDesignReadAsItsSession(const box::BoxProgramDef& def,
                                         const std::filesystem::path& ses,
                                         const std::vector<std::string>& sets,
                                         const std::vector<std::string>& args,
                                         const SubcommandRunner& run) {
  const TempDir dir;
  const std::filesystem::path design = dir.Path() / "design.json";
  const std::filesystem::path setSession = dir.Path() / "set.ses";
  Converted(def, ses, design);
  std::vector<std::string> setArgs;
  for (const std::string& s : sets) setArgs.push_back("--set=" + s);
  SetSession(def, ses, setSession, setArgs);
  auto outputOf = [&](const std::vector<std::string>& source, const std::string& tag) {
    const std::filesystem::path out = dir.Path() / ("out-" + tag);
    std::vector<std::string> line = source;
    for (const std::string& a : args) {
      std::string arg = a;
      if (const size_t at = arg.find("@OUT"); at != std::string::npos)
        arg.replace(at, 4, out.string());
      line.push_back(arg);
    }
    const SubcommandRun r = run(line);
    EXPECT_EQ(r.status, 0) << tag << ": " << r.err;
    const std::string file = std::filesystem::exists(out) ? ReadText(out) : "";
    return r.out + "|" + file;
  };
  const std::string bySession = outputOf({"--session=" + setSession.string()}, "session");
  std::vector<std::string> byDesign{"--design=" + design.string()};
  byDesign.insert(byDesign.end(), setArgs.begin(), setArgs.end());
  EXPECT_EQ(outputOf(byDesign, "design"), bySession);
  // A --set on the session file itself is the same too.
  std::vector<std::string> onSession{"--session=" + ses.string()};
  onSession.insert(onSession.end(), setArgs.begin(), setArgs.end());
  EXPECT_EQ(outputOf(onSession, "set"), bySession);
  EXPECT_GT(bySession.size(), 100u);
}

// A --set entered by keys: the keys that enter the same values in the
// running program, from its main menu.
template <class Session>
struct SetByKeys {
  const char* name;
  std::vector<std::string> sets;
  std::function<void(Session&)> keys;
};

// The keys of a field entered in a window: the window's item letter, `down`
// fields down, the field's editor opened and `typed` over its text, entered;
// `closes` enters once more, which closes the window at its last field.
template <class Session>
void EnterField(Session& r, const std::string& item, int down, const std::string& typed,
                bool closes) {
  namespace k = platform::keys;
  r.Type(item);
  for (int i = 0; i < down; ++i) r.Push(k::Down);
  r.Push(k::Right).Push(k::Home).Type(typed).Push(k::Enter);
  if (closes) r.Push(k::Enter);
}

// For each case, from a session file the program has written once (its
// displayed system as its windows leave it): the program run with the
// case's keys and ended with Quit writes the same session file as `convert`
// of that file with the case's --set values. `Session(dir)` runs the
// program at its main menu with its session file `sessionName` in `dir`.
template <class Session>
void ExpectSetIsTheWindowsEntry(const box::BoxProgramDef& def, std::string_view sessionName,
                                const std::vector<SetByKeys<Session>>& cases) {
  const TempDir settled;
  {
    Session first(settled.Path());
    first.Type("q");
    ASSERT_TRUE(first.Go());
  }
  const std::vector<uint8_t> base = ReadBytes(settled.Path() / sessionName);
  for (const SetByKeys<Session>& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    WriteBytes(dir.Path() / sessionName, base);
    std::vector<std::string> sets;
    for (const std::string& set : c.sets) sets.push_back("--set=" + set);
    const std::vector<uint8_t> converted =
        SetSession(def, dir.Path() / sessionName, dir.Path() / "set.ses", sets);
    Session run(dir.Path());
    c.keys(run);
    run.Type("q");
    ASSERT_TRUE(run.Go());
    const std::vector<uint8_t> entered = ReadBytes(dir.Path() / sessionName);
    EXPECT_NE(entered, base);
    EXPECT_EQ(converted, entered);
  }
}

}  // namespace testing_support
