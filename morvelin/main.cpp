#include <unistd.h>

#include <iostream>
#include <string>

#include "batch/descriptor_stream.h"
#include "box/start.h"
#include "morvelin/export.h"
#include "morvelin/layout.h"
#include "morvelin/program.h"
#include "platform/terminal/app.h"
#include "tui/title.h"

int main(int argc, char** argv) {
  {
    // Standard output that remembers why a write failed, for the line that says so.
    batch::DescriptorStream out(STDOUT_FILENO);
    if (const auto status =
            box::RunSubcommand(morvelin::ExportDefinition(), argc, argv, out, std::cerr))
      return *status;
  }
  const platform::ProgramInfo info{"morvelin",
                                   "Designs fibre-filled transmission-line woofers.",
                                   morvelin::kSessionFileName,
                                   "[d]",
                                   tui::TitleVersion(morvelin::layout::kTitleLines),
                                   true,
                                   "a first argument beginning with d skips the title box",
                                   box::kSubcommands};
  // Reported once the terminal is restored, so the line stays readable.
  std::string error;
  const int status = platform::RunApp(
      argc, argv, info, [&](platform::Machine& machine, const platform::Options& options) {
        morvelin::Program program(machine, options.sessionPath, !box::SkipTitle(options));
        const int result = program.Run();
        error = program.ErrorMessage();
        return result;
      });
  if (!error.empty()) std::cerr << error << '\n';
  return status;
}
