// vortamen's designs: session files converted to designs and back byte for
// byte (damaged and random ones too), designs converted to session files and
// back value for value, an export read as a design, --set entered as the
// windows enter it, --design and --set in export, plot, sweep and convert,
// and every refusal of a design or a --set in one table.
#include "vortamen/design.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "box/export_values.h"
#include "tests/support/design_checks.h"
#include "tests/support/export_run.h"
#include "tests/vortamen/export_harness.h"
#include "tests/vortamen/harness.h"
#include "tests/vortamen/sweep_harness.h"
#include "vortamen/fields.h"

namespace vortamen_test {
namespace {

namespace k = platform::keys;
using testing_support::SubcommandRun;

// Builds the bytes of a whole session file. Slots without a given system get the built-in one, so
// FileOf({}) is a complete file of built-in systems and a short list still gives the full size.
// Systems beyond kSlotCount are dropped.
std::vector<uint8_t> FileOf(const std::vector<vortamen::SystemSlot>& systems) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < vortamen::kSlotCount; ++i) {
    const auto r =
        vortamen::EncodeSlot(i < systems.size() ? systems[i] : vortamen::DefaultSystem());
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

// Makes a double from its exact bit pattern. A NaN's payload cannot be written as a decimal
// literal, and these tests compare bytes, so the pattern matters.
double Bits(uint64_t b) {
  return std::bit_cast<double>(b);
}

// What a damaged file can hold, one system each, with the ID's bytes after
// its end.
std::vector<vortamen::SystemSlot> DamagedSystems() {
  const double inf = std::numeric_limits<double>::infinity();
  vortamen::SystemSlot a = vortamen::DefaultSystem();
  a.VB = Bits(0x7ff8000000000bad);  // a NaN with a payload
  a.driver.fS = -inf;
  // Negative zero compares equal to zero, so only a comparison of bytes notices when its sign is
  // lost on the way through the text.
  a.QAS = -0.0;
  // The box types are 0 to 2, so no window could have entered this value.
  a.BoxType = 200;
  // The largest value of a 16-bit field, far above the highest order, 3.
  a.eq.EqOrder = 65535;
  // The length is given because the text holds zero bytes, and without it the string would end
  // after "Wf". The fifteenth byte is the literal's own closing zero.
  const std::string junk("Wf\0junk\x01\xff\0\0\0\0x", 15);
  std::copy(junk.begin(), junk.end(), a.driver.ID.begin());
  vortamen::SystemSlot b = vortamen::DefaultSystem();
  const std::string full("ABCDEFGHIJKLMNO", 15);  // no end at all
  std::copy(full.begin(), full.end(), b.driver.ID.begin());
  b.QLS = 123456.0;  // above what the losses window holds
  b.VP = -5.0;
  b.eq.Dmp = Bits(0xfff0000000000001);  // a signalling NaN
  // The smallest positive double, which survives only if the text form of a number is exact and
  // does not round to zero.
  b.PRArea = std::numeric_limits<double>::denorm_min();
  vortamen::SystemSlot c = vortamen::DefaultSystem();
  core::SetDriverId(c.driver, "W\n\x1b[2J");  // control characters
  c.fB = 1e300;
  c.driver.PE = inf;
  return {a, b, c};
}

TEST(Designs, SessionToDesignToSessionIsTheSameBytes) {
  const box::DesignFace design = vortamen::Designs();
  {
    SCOPED_TRACE("the built-in systems");
    // The helper returns the design text it made on the way, so the checks below can look at how
    // the values were written.
    const std::string text = testing_support::ExpectSessionRoundTrip(design, FileOf({}));
    // The built-in systems need no stored values: each is the shortest
    // number the window takes.
    EXPECT_EQ(text.find("\"stored\""), std::string::npos);
    EXPECT_NE(text.find("\"VB\": {\"value\": 20.01, \"unit\": \"l\"}"), std::string::npos);
  }
  {
    SCOPED_TRACE("damaged values");
    const std::string text =
        testing_support::ExpectSessionRoundTrip(design, FileOf(DamagedSystems()));
    const nlohmann::json j = nlohmann::json::parse(text);
    const nlohmann::json& a = j["systems"][0];
    // The readable name stops at the first zero byte, so it cannot restore what follows. The raw
    // fifteen bytes are kept beside it in hexadecimal, junk included.
    EXPECT_EQ(a["id"], "Wf");
    EXPECT_EQ(a["idBytes"], "5766006a756e6b01ff000000007800");
    // JSON has no NaN, so the bits travel as a hexadecimal string and the payload is not lost.
    EXPECT_EQ(a["inputs"]["VB"]["value"], "0x7ff8000000000bad");
    // A value the window could not have produced goes under "stored", which is what gives the
    // original bytes back.
    EXPECT_EQ(a["inputs"]["BoxType"]["stored"], 200);
    // JSON has no infinity either, so it is written as a string.
    EXPECT_EQ(a["inputs"]["fS"]["stored"], "-inf");
    EXPECT_EQ(j["systems"][1]["id"], "ABCDEFGHIJKLMNO");
    EXPECT_EQ(j["systems"][1]["inputs"]["QLS"]["stored"], 123456);
  }
  testing_support::ExpectRandomSessionsRoundTrip(design, vortamen::kSessionSize, 20260104u, 300);
}

TEST(Designs, DesignToSessionToDesignHoldsEveryValue) {
  // A design written by hand: awkward decimals, a system left out, values
  // left out (the built-in system's), a value without its unit.
  const std::string text = R"({
    "program": "vortamen",
    "systems": [
      {"system": "B", "id": "Woofer \u00fc",
       "inputs": {"VB": {"value": 33.33, "unit": "l"}, "fS": 27.3, "QES": {"value": 0.317},
                  "BoxType": {"value": 1, "unit": "0 PR, 1 vented, 2 closed"},
                  "fB": {"value": 31.415926535, "unit": "Hz"}, "QAS": 99999,
                  "VentDiameter": {"value": 0.01, "unit": "cm"}, "Dmp": 9.9999}},
      {"system": "D", "inputs": {"EqOrder": 3, "Cr1": 17.77, "PE": 9999.9}}
    ]
  })";
  // Returns the design as written again after its trip through a session file. Feeding that text
  // to the same check shows that a second trip changes nothing more.
  const std::string again = testing_support::ExpectDesignValuesHeld(vortamen::Designs(), text);
  // And once written, the design is a fixed point.
  testing_support::ExpectDesignValuesHeld(vortamen::Designs(), again);
  const box::DesignRecords read = vortamen::Designs().read(text, "d.json");
  // The design lists only B and D, but the records are placed by system letter, so B is at index 1
  // although it comes first in the text.
  const vortamen::SystemSlot b = vortamen::DecodeSlot(read.records[1]);
  EXPECT_EQ(b.VB, 33.33);
  // The ü is written as an escape in the JSON and becomes the single byte 0x81 of code page 437.
  // It follows "Woofer " and so sits at index 7.
  EXPECT_EQ(b.driver.ID[7], '\x81');
  // An input left out of a listed system takes the built-in value.
  EXPECT_EQ(b.driver.RE, vortamen::DefaultSystem().driver.RE);
  // System A is not in the text at all, so the whole of it is built in.
  EXPECT_EQ(vortamen::DecodeSlot(read.records[0]).VB, vortamen::DefaultSystem().VB);
}

// Any JSON export reads as a design: its inputs are the systems' fields, its
// derived values and curves are not inputs.
TEST(Designs, AnExportIsADesign) {
  const TempDir dir;
  const fs::path ses = dir.Path() / "damaged.ses";
  std::vector<vortamen::SystemSlot> systems{LosslessBox(vortamen::BoxKind::Vented, 40.0, 35.0),
                                            LosslessBox(vortamen::BoxKind::Closed, 12.5)};
  // Gives the second system values that differ from the built-in ones, so an equalizer input
  // dropped by the export or the reader would show in the comparison below.
  systems[1].eq.EqOrder = 2;
  systems[1].eq.Cr2 = 33.3;
  // Byte 0x81 is the ü of code page 437. The last check of this test expects it as the two UTF-8
  // bytes C3 BC in the export.
  core::SetDriverId(systems[1].driver, "M\x81ller");
  WriteBytes(ses, FileOf(systems));
  const fs::path json = dir.Path() / "export.json";
  // All four systems are exported, because the comparison below walks over every slot, including
  // the two that FileOf filled in.
  const SubcommandRun e = Export({"--session=" + ses.string(), "--systems=ABCD", "--format=json",
                                  "--output=" + json.string()});
  // Stops the test here if the export failed, since everything after this reads the file it should
  // have written.
  ASSERT_EQ(e.status, 0) << e.err;
  const std::vector<uint8_t> converted =
      testing_support::Converted(vortamen::ExportDefinition(), json, dir.Path() / "back.ses");
  // The export's inputs are the systems as the export prepares them (the
  // tuning rule applied); they read back as those values.
  const nlohmann::json exported = nlohmann::json::parse(testing_support::ReadText(json));
  const box::Records records = testing_support::RecordsOf(converted);
  // Compares each slot of the converted session with the same system in the export. The systems
  // given at the start are not used, because the export may have changed their tuning.
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const vortamen::SystemSlot s = vortamen::DecodeSlot(records[i]);
    const nlohmann::json& inputs = exported["systems"][i]["inputs"];
    for (const auto& f : vortamen::kFields.Rows()) {
      // Derived values stand elsewhere in the export and are not read back, so only the input
      // fields can be compared.
      if (!box::IsInput(f)) continue;
      // Compares the value as it is shown, since the export's "value" is not the raw number in the
      // slot. The name comes from ExportName, which is the key the JSON uses.
      EXPECT_EQ(box::Shown(f, s, core::DefaultAir()), inputs[std::string(f.ExportName())]["value"])
          << f.name;
    }
    EXPECT_EQ(box::DriverName(s.driver), exported["systems"][i]["id"]);
  }
  EXPECT_EQ(exported["systems"][1]["id"], "M\xc3\xbcller");
}

// --set A.X=V leaves the session file the program leaves when X's window is
// given V by keys: the factor, range and storing rule of the window, and
// what the program does after it (the tuning rule of the box window).
TEST(Designs, SetIsWhatTheWindowStores) {
  using Case = testing_support::SetByKeys<Session>;
  const auto field = testing_support::EnterField<Session>;
  // Each case pairs a list of --set values with the keys that enter the same thing, and both must
  // leave the same session file. The system letter may be lower case, as in a.QAS, but a field's
  // name may not change case: A.vb is refused in the table at the end.
  testing_support::ExpectSetIsTheWindowsEntry<Session>(
      vortamen::ExportDefinition(), vortamen::kSessionFileName,
      {
          Case{"the box volume of a PR box (its tuning follows)",
               {"A.VB=33.5"},
               [&](Session& r) { field(r, "b", 0, "  33.50", true); }},
          Case{"the PR resonance",
               {"A.fP=30"},
               [&](Session& r) { field(r, "b", 1, "  30.00", true); }},
          Case{"a loss, as the losses rule stores it",
               {"a.QAS=7"},
               [&](Session& r) { field(r, "l", 0, "    7.0", true); }},
          Case{"a driver value",
               {"A.fS=35.5"},
               [&](Session& r) { field(r, "d", 1, "  35.5", true); }},
          Case{"the PR area",
               {"A.PRArea=180.5"},
               [&](Session& r) { field(r, "v", 0, " 180.5", false); }},
          Case{"a type and its tuning, in either order",
               {"A.fB=35", "A.BoxType=1"},
               [&](Session& r) {
                 // A PR box derives fB, so by keys the vented type has to be chosen before a
                 // tuning can be entered. The --set list names fB first and must still end in the
                 // same file, so the result cannot depend on the order given.
                 r.Type("tv");
                 field(r, "b", 1, "  35.00", true);
               }},
          Case{"the equalizer order",
               {"A.EqOrder=2"},
               [&](Session& r) { r.Type("h2").Push(k::Enter); }},
          // Typed over "Default", as the window keeps it.
          Case{"the ID",
               {"A.id=W 8    "},
               [&](Session& r) {
                 // The new name is typed over the seven characters of "Default". "W 8" with four
                 // blanks is also seven long, so nothing of the old name remains, and the --set
                 // value carries the same blanks.
                 r.Type("d").Push(k::Right).Push(k::Home).Type("W 8    ").Push(k::Enter).Push(
                     k::Enter);
               }},
      });
}

// export, plot and sweep read a design and its --set values as they read the
// session file those convert to.
TEST(Designs, ExportPlotAndSweepReadDesignsAndSets) {
  const TempDir dir;
  const fs::path ses = dir.Path() / "start.ses";
  // A is vented and B is closed, so both kinds of box take part. The other two slots are built in.
  WriteBytes(ses, FileOf({LosslessBox(vortamen::BoxKind::Vented, 40.0, 35.0),
                          LosslessBox(vortamen::BoxKind::Closed, 12.5)}));
  const box::BoxProgramDef def = vortamen::ExportDefinition();
  // Two values for A and one for B, shared by the three runs below, so a --set applied to the
  // wrong system would change the output.
  const std::vector<std::string> sets{"A.VB=50", "B.QLS=7", "A.VentDiameter=5.08"};
  {
    SCOPED_TRACE("export");
    testing_support::ExpectDesignReadAsItsSession(def, ses, sets,
                                                  {"--systems=AB", "--format=json", "--points=5"},
                                                  testing_support::RunnerOf(def, "export"));
  }
  {
    SCOPED_TRACE("plot");
    testing_support::ExpectDesignReadAsItsSession(def, ses, sets,
                                                  {"--systems=AB", "--graph=S", "--png=@OUT"},
                                                  testing_support::RunnerOf(def, "plot"));
  }
  {
    SCOPED_TRACE("sweep");
    testing_support::ExpectDesignReadAsItsSession(
        def, ses, sets, {"--type=vented", "--vb=20:40:10", "--fb=35", "--jobs=1"},
        [](const std::vector<std::string>& args) {
          // Sweep has its own harness and result type. The result is repacked into a SubcommandRun
          // so that the shared helper can compare it like the other two.
          const SweepResult r = Sweep(args);
          return SubcommandRun{r.status, r.out, r.err};
        });
  }
  // A --set changes what the export writes, as the window would.
  const SubcommandRun set =
      Export({"--session=" + ses.string(), "--set=A.VB=50", "--format=json", "--points=2"});
  // The JSON is parsed next, so a failed run must stop the test here with its message.
  ASSERT_EQ(set.status, 0) << set.err;
  // The session holds 40 for A, so 50 can only have come from the --set. This guards against the
  // comparisons above passing because both sides ignored it.
  EXPECT_EQ(nlohmann::json::parse(set.out)["systems"][0]["inputs"]["VB"]["value"], 50.0);
}

// A damaged session converts to a design whose stored values give its bytes
// back; a file that is no session file nor design is refused.
TEST(Designs, DamagedSessionConverts) {
  const TempDir dir;
  const fs::path ses = dir.Path() / "damaged.ses";
  const std::vector<uint8_t> damaged = FileOf(DamagedSystems());
  WriteBytes(ses, damaged);
  const box::BoxProgramDef def = vortamen::ExportDefinition();
  const std::vector<uint8_t> design = testing_support::Converted(def, ses, dir.Path() / "d.json");
  // The box type 200 is above the window's range, so finding it as a stored value shows that the
  // damage was carried over and not corrected.
  EXPECT_NE(std::string(design.begin(), design.end()).find("\"stored\": 200"), std::string::npos);
  // The second conversion starts from the design alone, so equal bytes prove that the text held
  // everything, NaN bits and junk after the ID included.
  EXPECT_EQ(testing_support::Converted(def, dir.Path() / "d.json", dir.Path() / "back.ses"),
            damaged);
  // Cut short: refused as a session file is, status 1, nothing written.
  WriteBytes(ses, std::vector<uint8_t>(damaged.begin(), damaged.begin() + 500));
  // The file now has 500 of its 712 bytes. Its length alone gives it away, before any system is
  // decoded.
  const SubcommandRun cut = testing_support::RunBoxSubcommand(
      def, "convert", {ses.string(), "--output=" + (dir.Path() / "cut.json").string()});
  // Status 1 marks input that cannot be used as a session file. A refused design or --set gives 2.
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.err, "vortamen convert: " + ses.string() +
                         " holds 500 bytes, not those of a vortamen session file (712 bytes)\n");
  // The refusal has to come before the output is opened, or an empty file would be left behind.
  EXPECT_FALSE(fs::exists(dir.Path() / "cut.json"));
}

// Every way a design or a --set is refused, each once: one line naming the
// file or the field and the reason, status 2 (1 for a file that cannot be
// read), nothing written.
TEST(Designs, RefusedDesignsAndSets) {
  const TempDir dir;
  const fs::path ses = dir.Path() / "ok.ses";
  WriteBytes(ses, FileOf({}));
  // Writes a file and returns its path. It is called while the table below is being built, so all
  // the files exist before the first case runs. The expected lines spell the same names again, and
  // the two must agree.
  auto file = [&](const std::string& name, const std::string& text) {
    const fs::path p = dir.Path() / name;
    WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
    return p.string();
  };
  // Wraps a piece of JSON as the inputs of system A in an otherwise valid design, so that piece is
  // the only thing that can be refused.
  auto systemA = [&](const std::string& name, const std::string& inputs) {
    return file(name, R"({"program": "vortamen", "systems": [{"system": "A", "inputs": {)" +
                          inputs + "}}]}");
  };
  // No case may create this path. It is looked for after each run, so one wrong write would also
  // fail the cases that follow.
  const std::string out = (dir.Path() / "out").string();
  // A valid design for the cases about other arguments. Its box is the built-in PR one with VB set
  // to 30, which is why a --set of A.fB is refused with the tuning the program derives.
  const std::string good = "--design=" + systemA("good.json", "\"VB\": 30");
  // A folder with a design's name exists but cannot be read as a file, so it gives status 1 like a
  // missing one, with a different reason.
  fs::create_directory(dir.Path() / "folder.json");
  struct Case {
    const char* name;
    std::string subcommand;
    std::vector<std::string> args;
    int status;
    std::string line;  // what stderr's one line says after "vortamen SUBCOMMAND: "
  };
  // The array is closed by the wrong bracket. That brace is the fourteenth character, which is the
  // column the message must name.
  const std::string notJson = file("bad.json", "{\"systems\": [}");
  // Several cases sit just past a limit. "thirteen long" has 13 characters where 12 are allowed,
  // 100 is above the 99.999 of QES, and a stored 70000 is more than the 65535 its field can hold.
  // Others are wrong in form only: "50l" has a unit behind the number, and 2.5 is inside the range
  // of an order but not whole.
  const Case cases[] = {
      {"not JSON",
       "export",
       {"--design=" + notJson},
       2,
       notJson + " is not JSON: line 1, column 14: syntax error while parsing value"},
      {"a session file given as a design",
       "plot",
       {"--design=" + ses.string(), "--graph=S", "--png=" + out},
       2,
       ses.string() + " is not JSON: line 1, column 1: syntax error while parsing value (it is the "
                      "size of a vortamen session file: give that with --session)"},
      {"no design there",
       "export",
       {"--design=" + (dir.Path() / "none.json").string()},
       1,
       "cannot read " + (dir.Path() / "none.json").string() + ": No such file or directory"},
      {"a folder",
       "sweep",
       {"--design=" + (dir.Path() / "folder.json").string(), "--type=closed", "--vb=20"},
       1,
       "cannot read " + (dir.Path() / "folder.json").string() + ": Is a directory"},
      {"another program's design",
       "export",
       {"--design=" + file("s.json", R"({"program": "selvaran", "systems": []})")},
       2,
       (dir.Path() / "s.json").string() + " is a selvaran design, not a vortamen one"},
      {"no systems",
       "export",
       {"--design=" + file("n.json", "{}")},
       2,
       (dir.Path() / "n.json").string() + ": no \"systems\" array"},
      {"a system that is not A to D",
       "export",
       {"--design=" + file("e.json", R"({"systems": [{"system": "E", "inputs": {}}]})")},
       2,
       (dir.Path() / "e.json").string() + ": a system is named \"E\", not A, B, C or D"},
      {"a system twice",
       "export",
       {"--design=" +
        file("t.json",
             R"({"systems": [{"system": "A", "inputs": {}}, {"system": "A", "inputs": {}}]})")},
       2,
       (dir.Path() / "t.json").string() + ": system A is given twice"},
      {"a system without inputs",
       "export",
       {"--design=" + file("i.json", R"({"systems": [{"system": "B"}]})")},
       2,
       (dir.Path() / "i.json").string() + ": system B has no \"inputs\" object"},
      {"an unknown name",
       "export",
       {"--design=" + systemA("u.json", "\"Vb\": 30")},
       2,
       (dir.Path() / "u.json").string() +
           ": A has no input 'Vb' (vortamen's inputs are RE, fS, VAS, "
           "QES, QMS, SD, PE, xmax, BoxType, QAS, QLS, QPS, VB, fB, fP, VP, PRArea, VentDiameter, "
           "EqOrder, "
           "Cr1, Cr2, Dmp)"},
      {"a wrong unit",
       "export",
       {"--design=" + systemA("w.json", R"("VB": {"value": 30, "unit": "m3"})")},
       2,
       (dir.Path() / "w.json").string() + ": A.VB is in 'l', not in \"m3\""},
      {"a value out of range",
       "plot",
       {"--design=" + systemA("r.json", R"("VB": {"value": 12000, "unit": "l"})"), "--graph=S",
        "--png=" + out},
       2,
       (dir.Path() / "r.json").string() + ": A.VB accepts a number from 0 to 9999.99, not 12000"},
      {"not a number",
       "export",
       {"--design=" + systemA("x.json", R"("VB": {"value": "big"})")},
       2,
       (dir.Path() / "x.json").string() + ": A.VB is not a number: \"big\""},
      {"null, an export's value that is not a number",
       "export",
       {"--design=" + systemA("z.json", R"("VB": null)")},
       2,
       (dir.Path() / "z.json").string() + ": A.VB accepts a number from 0 to 9999.99, not null"},
      {"a code that is not one",
       "export",
       {"--design=" + systemA("c.json", R"("BoxType": 1.5)")},
       2,
       (dir.Path() / "c.json").string() +
           ": A.BoxType accepts a whole number from 0 to 2 (0 PR, 1 vented, 2 closed), not 1.5"},
      {"a stored value its field cannot hold",
       "export",
       {"--design=" + systemA("f.json", R"("EqOrder": {"value": 1, "stored": 70000})")},
       2,
       (dir.Path() / "f.json").string() +
           ": A.EqOrder's stored value 70000 does not fit its field"},
      {"an ID the driver window cannot take",
       "export",
       {"--design=" +
        file("id.json", R"({"systems": [{"system": "A", "id": "thirteen long", "inputs": {}}]})")},
       2,
       (dir.Path() / "id.json").string() +
           ": A.id accepts at most 12 characters the driver window shows (the PC's "
           "character set, no control characters), not \"thirteen long\""},
      {"a design and a session file",
       "export",
       {good, "--session=" + ses.string()},
       2,
       "--design and --session name two sources of the systems: give one"},
      {"an output that is the design",
       "export",
       {good, "--output=" + (dir.Path() / "good.json").string()},
       2,
       "--output is the design being read (" + (dir.Path() / "good.json").string() +
           "): give another file"},
      {"a --set without its system",
       "export",
       {good, "--set=VB=50"},
       2,
       "--set accepts SYSTEM.NAME=VALUE (A.VB=50, the system A to D), not 'VB=50'"},
      {"a --set of system E",
       "sweep",
       {good, "--set=E.VB=50", "--type=closed", "--vb=20"},
       2,
       "--set accepts SYSTEM.NAME=VALUE (A.VB=50, the system A to D), not 'E.VB=50'"},
      {"a --set without a value",
       "plot",
       {good, "--set", "A.VB", "--graph=S", "--png=" + out},
       2,
       "--set accepts SYSTEM.NAME=VALUE (A.VB=50, the system A to D), not 'A.VB'"},
      {"a --set of an unknown name",
       "export",
       {good, "--set=A.vb=50"},
       2,
       "--set A.vb: vortamen has no input 'vb' (its inputs are id, RE, fS, VAS, QES, QMS, SD, PE, "
       "xmax, "
       "BoxType, QAS, QLS, QPS, VB, fB, fP, VP, PRArea, VentDiameter, EqOrder, Cr1, Cr2, Dmp)"},
      {"a --set out of range",
       "convert",
       {ses.string(), "--output=" + out, "--set=B.QES=100"},
       2,
       "--set B.QES accepts a number from 0 to 99.999, not '100'"},
      {"a --set that is not a number",
       "export",
       {good, "--set=A.VB=50l"},
       2,
       "--set A.VB accepts a number from 0 to 9999.99, not '50l'"},
      {"a --set of an order that is not whole",
       "export",
       {good, "--set=A.EqOrder=2.5"},
       2,
       "--set A.EqOrder accepts a whole number from 0 to 3, not '2.5'"},
      {"a --set of an ID too long",
       "export",
       {good, "--set=C.id=a name too long"},
       2,
       "--set C.id accepts at most 12 characters the driver window shows (the PC's character set, "
       "no "
       "control characters), not 'a name too long'"},
      {"a --set of a value the box derives",
       "export",
       {good, "--set=A.fB=35"},
       2,
       "--set A.fB=35: fB follows from the system's other values (the program makes it "
       "35.88245861141625)"},
      {"convert without IN",
       "convert",
       {"--output=" + out},
       2,
       "IN is needed: the session file or design to convert (try --help)"},
      {"convert without --output",
       "convert",
       {ses.string()},
       2,
       "--output is needed: the file to write (- for standard output)"},
      {"convert of two files",
       "convert",
       {ses.string(), ses.string(), "--output=" + out},
       2,
       "unexpected argument '" + ses.string() + "' (try --help)"},
      {"convert onto its input",
       "convert",
       {ses.string(), "--output=" + ses.string()},
       2,
       "--output is the session file being read (" + ses.string() + "): give another file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.subcommand + " " + testing_support::Joined(c.args));
    SubcommandRun r;
    // Sweep is run through its own harness, and the other subcommands share one runner. Both end
    // in the same result type, so the checks below serve every case.
    if (c.subcommand == "sweep") {
      const SweepResult s = Sweep(c.args);
      r = {s.status, s.out, s.err};
    } else {
      r = testing_support::RunBoxSubcommand(vortamen::ExportDefinition(), c.subcommand, c.args);
    }
    EXPECT_EQ(r.status, c.status);
    // Covers the cases that name no output file, where a partial export would go to standard
    // output.
    EXPECT_EQ(r.out, "");
    // Compares the whole of the error output, so a second line or a missing line end fails as well
    // as a wrong text.
    EXPECT_EQ(r.err, "vortamen " + c.subcommand + ": " + c.line + "\n");
    EXPECT_FALSE(fs::exists(out));
  }
  // The session file is an input in several cases and the output in one, where convert is told to
  // write onto it. After all of them it must still hold the bytes it started with.
  EXPECT_EQ(testing_support::ReadBytes(ses), FileOf({}));
}

}  // namespace
}  // namespace vortamen_test
