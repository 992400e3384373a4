// morvelin plot: the PNG of one PICK key is, byte for byte, the file
// --save-plots writes when the running program draws the same graph of the
// same session.
#include <gtest/gtest.h>

#include "morvelin/export.h"
#include "morvelin/fields.h"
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
  const std::vector<testing_support::SavedPlotCase> cases = {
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
  testing_support::ExpectPlotsAreTheSavedOnes(
      cases, morvelin::kSessionFileName,
      [&b](const testing_support::SavedPlotCase& c, const platform::MachineConfig& config,
           const fs::path& dir) {
        testing_support::WriteSlots(
            dir / "morvelin.ses", {morvelin::kDefaultSystem, b}, morvelin::kDefaultSystem,
            [](const morvelin::SystemSlot& s) { return morvelin::EncodeSlot(s); });
        Session run(dir, config);
        run.Type(c.keys);
        EXPECT_FALSE(run.Go());
      },
      testing_support::RunnerOf(morvelin::ExportDefinition(), "plot"));
}

}  // namespace
}  // namespace morvelin_test
