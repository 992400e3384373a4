// Speed of the transmission-line model: the constants of one system and its
// curves on the 65-point grid (goal 15 µs), as the plot command computes them
// for every chosen system.
#include <benchmark/benchmark.h>

#include "core/air.h"
#include "core/driver.h"
#include "morvelin/misc_calc.h"
#include "morvelin/model.h"

namespace {

// The default system as displayed, with a flared line, a coupling volume and
// both equalizers, so every term of the model is evaluated.
morvelin::SystemSlot FullSystem(const core::AirConditions& air) {
  morvelin::SystemSlot s = morvelin::kDefaultSystem;
  const core::DriverDerived d = core::ComputeDriverDerived(s.driver, air);
  s.CMS = d.CMS;
  s.MMS = d.MMS;
  s.RMS = d.RMS;
  s.Bl = d.Bl;
  s.Sns = d.Sns;
  s.Flare = 3.0;
  s.CouplingVolume = 0.002;
  s.eq = {3, 25.0, 30.0, 1.0};
  s.passive = {core::kPassiveBoth, 0.001, 0.0001, 0.0};
  s.rhoL = morvelin::InLineAirDensity(s.cL, s.Porosity);
  return s;
}

void BM_SetupAndCurves(benchmark::State& state) {
  const core::AirConditions air = core::MorvelinDefaultAir();
  const morvelin::SystemSlot slot = FullSystem(air);
  for (auto _ : state) {
    const morvelin::LineModel model = morvelin::SetupLineModel(slot, air);
    benchmark::DoNotOptimize(morvelin::ComputeSystemCurves(model));
  }
}
BENCHMARK(BM_SetupAndCurves);

// The default system as displayed: uniform line, no equalizers.
void BM_SetupAndCurvesDefault(benchmark::State& state) {
  const core::AirConditions air = core::MorvelinDefaultAir();
  morvelin::SystemSlot slot = FullSystem(air);
  slot.Flare = 1.0;
  slot.CouplingVolume = 0.0;
  slot.eq.EqOrder = 0;
  slot.passive.PassiveType = core::kPassiveNone;
  for (auto _ : state) {
    const morvelin::LineModel model = morvelin::SetupLineModel(slot, air);
    benchmark::DoNotOptimize(morvelin::ComputeSystemCurves(model));
  }
}
BENCHMARK(BM_SetupAndCurvesDefault);

void BM_SetupLineModel(benchmark::State& state) {
  const core::AirConditions air = core::MorvelinDefaultAir();
  const morvelin::SystemSlot slot = FullSystem(air);
  for (auto _ : state) benchmark::DoNotOptimize(morvelin::SetupLineModel(slot, air));
}
BENCHMARK(BM_SetupLineModel);

}  // namespace
