#include "platform/terminal/app.h"
#include "tui/placeholder.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{
      "pellanor", "Designs passive two- and three-way crossover networks.", "", ""};
  return platform::RunApp(argc, argv, info,
                          [&](platform::Machine& machine, const platform::Options&) {
                            return tui::RunPlaceholder(machine, info.name, info.summary);
                          });
}
