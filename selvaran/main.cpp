#include <unistd.h>

#include <iostream>
#include <string>

#include "batch/descriptor_stream.h"
#include "platform/terminal/app.h"
#include "selvaran/export.h"
#include "selvaran/layout.h"
#include "selvaran/program.h"
#include "tui/title.h"

int main(int argc, char** argv) {
  {
    // Standard output that remembers why a write failed, for the line that says so.
    batch::DescriptorStream out(STDOUT_FILENO);
    if (const auto status =
            box::RunSubcommand(selvaran::ExportDefinition(), argc, argv, out, std::cerr))
      return *status;
  }
  const platform::ProgramInfo info{"selvaran",
                                   "Designs band-pass woofer boxes.",
                                   selvaran::kSessionFileName,
                                   "[d]",
                                   tui::TitleVersion(selvaran::layout::kTitleLines),
                                   true,
                                   "a first argument beginning with d skips the title box",
                                   box::kSubcommands};
  // Reported once the terminal is restored, so the line stays readable.
  std::string error;
  const int status = platform::RunApp(
      argc, argv, info, [&](platform::Machine& machine, const platform::Options& options) {
        selvaran::Program program(machine, options, options.sessionPath);
        const int result = program.Run();
        error = program.ErrorMessage();
        return result;
      });
  if (!error.empty()) std::cerr << error << '\n';
  return status;
}
