/*
 * Stacks scripted keys, a machine, the text UI and a graph, then encodes the machine's graphics
 * screen as PNG bytes.
 */
#include "graph/headless_plot.h"

#include "platform/adapter.h"
#include "platform/png.h"

namespace graph {

namespace {

platform::MachineConfig ConfigOf(std::string_view program, std::string_view adapter) {
  platform::MachineConfig config;
  config.program = std::string(program);
  config.adapter = platform::AdapterFromName(adapter).value_or(platform::AdapterKind::VGA);
  return config;
}

}  // namespace

// Each member is built from the one before, so their declaration order must stay.
HeadlessPlot::HeadlessPlot(std::string_view program, std::string_view adapter)
    : machine_(keys_, ConfigOf(program, adapter)), ui_(machine_), graph_(ui_) {}

std::string HeadlessPlot::Png() const {
  return platform::EncodePng(machine_.Graphics());
}

}  // namespace graph
