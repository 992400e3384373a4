#include <iostream>
#include <string>

#include "platform/terminal/app.h"
#include "tui/title.h"
#include "vortamen/export.h"
#include "vortamen/layout.h"
#include "vortamen/program.h"

int main(int argc, char** argv) {
  if (const auto status =
          box::RunSubcommand(vortamen::ExportDefinition(), argc, argv, std::cout, std::cerr))
    return *status;
  const platform::ProgramInfo info{"vortamen",
                                   "Designs closed, vented and passive-radiator woofer boxes.",
                                   vortamen::kSessionFileName,
                                   "",
                                   tui::TitleVersion(vortamen::layout::kTitleLines),
                                   true,
                                   "",
                                   box::kSubcommands};
  // Reported once the terminal is restored, so the line stays readable.
  std::string error;
  const int status = platform::RunApp(
      argc, argv, info, [&](platform::Machine& machine, const platform::Options& options) {
        vortamen::Program program(machine, options.sessionPath);
        const int result = program.Run();
        error = program.ErrorMessage();
        return result;
      });
  if (!error.empty()) std::cerr << error << '\n';
  return status;
}
