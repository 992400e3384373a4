#pragma once
// A graph drawn without a terminal, as the plot subcommands draw one: a
// headless machine with the chosen adapter, the text UI and the graph on
// it, and its graphics screen as the bytes of a PNG file.
#include <string>
#include <string_view>

#include "graph/graph.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tui/ui.h"

namespace graph {

class HeadlessPlot {
 public:
  // An adapter name the option parser accepted (cga, ega64, ega, egamono,
  // vga, vgamono, mcga, herc); any other name draws on VGA.
  HeadlessPlot(std::string_view program, std::string_view adapter);

  Graph& graph() { return graph_; }
  std::string Png() const;

 private:
  platform::ScriptedBackend keys_;
  platform::Machine machine_;
  tui::Ui ui_;
  Graph graph_;
};

}  // namespace graph
