// morvelin plot: the PNG of one PICK key is, byte for byte, the file
// --save-plots writes when the running program draws the same graph of the
// same session.
#include <gtest/gtest.h>

#include "morvelin/export.h"
#include "morvelin/slot_record.h"
#include "tests/morvelin/harness.h"
#include "tests/support/export_run.h"

namespace morvelin_test {
namespace {

TEST(MorvelinExportPlot, PngIsTheSavedPlotOfTheSameGraph) {
  // B: a flared line with a coupling volume and a second-order equalizer.
  morvelin::SystemSlot b = morvelin::kDefaultSystem;
  b.Flare = 3.0;
  b.CouplingVolume = 0.01;
  b.eq.EqOrder = 2;
  struct Case {
    const char* name;
    std::string keys;  // from the main menu to the graph
    std::vector<std::string> args;
    platform::AdapterKind adapter;
  };
  const Case cases[] = {
      {"SPL of A", "poa\rS", {"--graph=s"}, platform::AdapterKind::VGA},
      {"magnitude of all four",
       "pl\rM",
       {"--graph=M", "--systems=DCBA"},
       platform::AdapterKind::VGA},
      {"line exit speed on EGA",
       "poa\rL",
       {"--graph=L", "--adapter=ega"},
       platform::AdapterKind::EGA},
      {"excursion of B at 10 W",
       "pob010\rD",  // typed over "100.0"
       {"--graph=D", "--systems=B", "--watts=10"},
       platform::AdapterKind::VGA},
      {"SPL of A at 10 W", "poa 10.0\rS", {"--graph=S", "--watts=10"}, platform::AdapterKind::VGA},
      {"impedance on Hercules",
       "poa\rA",
       {"--graph=A", "--adapter=herc"},
       platform::AdapterKind::Hercules},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    testing_support::WriteSlots(
        dir.Path() / "morvelin.ses", {morvelin::kDefaultSystem, b}, morvelin::kDefaultSystem,
        [](const morvelin::SystemSlot& s) { return morvelin::EncodeSlot(s); });
    platform::MachineConfig config;
    config.adapter = c.adapter;
    config.savePlotsDir = (dir.Path() / "saved").string();
    Session run(dir.Path(), config);
    run.Type(c.keys);
    EXPECT_FALSE(run.Go());
    std::vector<fs::path> saved;
    if (fs::exists(dir.Path() / "saved"))
      for (const auto& e : fs::directory_iterator(dir.Path() / "saved")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);

    const fs::path png = dir.Path() / "plot.png";
    std::vector<std::string> args = c.args;
    args.push_back("--session=" + (dir.Path() / "morvelin.ses").string());
    args.push_back("--png=" + png.string());
    const testing_support::SubcommandRun r =
        testing_support::RunBoxSubcommand(morvelin::ExportDefinition(), "plot", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(png), ReadBytes(saved[0]));
  }
}

}  // namespace
}  // namespace morvelin_test
