// Speed of the transmission-line model: the constants of one system and its
// curves on the 65-point grid (goal 15 µs), as the plot command computes them
// for every chosen system.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/air.h"
#include "core/complex.h"
#include "core/driver.h"
#include "core/equalizer.h"
#include "core/grid.h"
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

// The default system as displayed: uniform line, no equalizers.
morvelin::SystemSlot DefaultSystem(const core::AirConditions& air) {
  morvelin::SystemSlot s = FullSystem(air);
  s.Flare = 1.0;
  s.CouplingVolume = 0.0;
  s.eq.EqOrder = 0;
  s.passive.PassiveType = core::kPassiveNone;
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
  const morvelin::SystemSlot slot = DefaultSystem(air);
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

// The library calls of one system's curves alone, on the arguments the
// curves give them: the floor under BM_SetupAndCurves(Default), since a
// faster path must call the same functions with the same arguments. A
// point takes the angle and a sine and cosine for the square root of the
// propagation constant, two exponentials and one sine and cosine for sinh
// and cosh of the line (the other pair is the same numbers with the sign
// of the sine changed), and an angle or a logarithm for each phase and
// level; the equalized system adds the equalizer's and the total's.
struct LibraryArguments {
  std::vector<core::ComplexValue> angles;  // core::Atan2(im, re)
  std::vector<double> sines;               // sin and cos
  std::vector<double> exponents;           // exp
  std::vector<double> logarithms;          // core::Log10
};

LibraryArguments ArgumentsOf(const morvelin::SystemSlot& slot, const core::AirConditions& air) {
  using namespace core;
  const morvelin::LineModel model = morvelin::SetupLineModel(slot, air);
  const double splScale = model.rho / (model.motor.REMMSPerBlSd * morvelin::kTwoPi * 2e-5);
  LibraryArguments a;
  for (const double f : FrequencyGrid()) {
    const double w = morvelin::kTwoPi * f;
    const morvelin::LineTerms t = morvelin::ComputeLineTerms(model, w);
    const ComplexValue z = model.m2 + t.K;
    a.angles.push_back(z);
    a.sines.push_back(ComplexArg(z) / 2.0);
    const SinhCoshExponents<ComplexValue> e = SinhCoshExponentsOf(model.L * t.Gamma);
    a.exponents.push_back(e.u.re);
    a.exponents.push_back(e.v.re);
    a.sines.push_back(e.v.im);
    const morvelin::LineResponse r = morvelin::SystemResponse(model, w);
    const ComplexValue H = model.motor.REMMSPerBlSd * MakeComplex(0.0, w) * r.U;
    ComplexValue spl = splScale * H;
    a.angles.push_back(H);
    a.angles.push_back(r.Zin);
    a.logarithms.push_back(ComplexAbs(H));
    if (model.eqOrder != 0) {
      const ComplexValue Heq = EqResponse(model.eq, f / model.fS);
      const ComplexValue total = H * Heq;
      spl = spl * Heq;
      a.angles.push_back(Heq);
      a.angles.push_back(total);
      a.logarithms.push_back(ComplexAbs(Heq));
      a.logarithms.push_back(ComplexAbs(total));
    }
    a.logarithms.push_back(ComplexAbs(spl));
  }
  return a;
}

void LibraryCallsAlone(benchmark::State& state, const morvelin::SystemSlot& slot,
                       const core::AirConditions& air) {
  const LibraryArguments a = ArgumentsOf(slot, air);
  std::vector<double> out(a.angles.size() + 2 * a.sines.size() + a.exponents.size() +
                          a.logarithms.size());
  for (auto _ : state) {
    double* o = out.data();
    for (const core::ComplexValue z : a.angles) *o++ = core::Atan2(z.im, z.re);
    for (const double x : a.sines) {
      *o++ = std::cos(x);
      *o++ = std::sin(x);
    }
    for (const double x : a.exponents) *o++ = std::exp(x);
    for (const double x : a.logarithms) *o++ = core::Log10(x);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_LibraryCallsAlone(benchmark::State& state) {
  const core::AirConditions air = core::MorvelinDefaultAir();
  LibraryCallsAlone(state, FullSystem(air), air);
}
BENCHMARK(BM_LibraryCallsAlone);

void BM_LibraryCallsAloneDefault(benchmark::State& state) {
  const core::AirConditions air = core::MorvelinDefaultAir();
  LibraryCallsAlone(state, DefaultSystem(air), air);
}
BENCHMARK(BM_LibraryCallsAloneDefault);

}  // namespace
