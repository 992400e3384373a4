#include "platform/terminal/app.h"
#include "tui/placeholder.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"morvelin", "Designs fibre-filled transmission-line woofers.",
                                   "morvelin.ses", "[d]"};
  return platform::RunApp(argc, argv, info,
                          [&](platform::Machine& machine, const platform::Options&) {
                            return tui::RunPlaceholder(machine, info.name, info.summary);
                          });
}
