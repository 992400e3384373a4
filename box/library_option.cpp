#include "box/library_option.h"

namespace box {

LibraryPaths LibraryOf(const batch::Args& args) {
  if (args.Has("drivers")) return SingleLibrary(args.Text("drivers"));
  return DefaultLibraryPaths();
}

DriverChoice ChosenDriver(const batch::Args& args, std::ostream& err, std::string_view prefix) {
  DriverChoice c;
  if (!args.Has("driver")) {
    if (args.Has("drivers")) {
      c.status = 2;
      c.error = "--drivers is for --driver=ID (the library to find the driver in)";
    }
    return c;
  }
  const LibraryPaths paths = LibraryOf(args);
  const DriverLibrary library = ReadLibrary(paths);
  const std::string id = args.Text("driver");
  if (const LibraryDriver* d = library.Find(id)) {
    // The driver is there: the library's other problems are told, and the
    // subcommand goes on.
    for (const std::string& line : library.Problems()) err << prefix << line << '\n';
    c.driver = *d;
    return c;
  }
  // A failure is one line: the file that could not be read, the entry of
  // that ID that is not a driver, a file that is not a library at all, or
  // the files it is not in.
  if (const std::string unreadable = library.UnreadableProblem(); !unreadable.empty()) {
    c.status = 1;
    c.error = unreadable;
  } else if (const std::string problem = library.ProblemOf(id); !problem.empty()) {
    c.status = 2;
    c.error = "--driver: " + problem;
  } else if (const std::string damaged = library.DamagedFileProblem(); !damaged.empty()) {
    // The driver may be in the file that is not a library any more.
    c.status = 2;
    c.error = "--driver: " + damaged;
  } else {
    std::string files = paths.user;
    if (!paths.installed.empty()) files += (files.empty() ? "" : ", ") + paths.installed;
    c.status = 2;
    c.error =
        "--driver accepts the ID of a driver in the library (" + files + "), not '" + id + "'";
  }
  return c;
}

}  // namespace box
