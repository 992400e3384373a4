// The Driver window's library keys, the same in the three box programs: L
// opens the pick list of the driver library and puts the chosen driver into
// the window's fields (Enter keeps them, Esc restores the driver before, as
// for any field); S saves the driver the window shows into the user's
// library under its ID, asking first when the library has a driver of that
// ID. A library that cannot be read, or holds bad entries, is told in one
// notice before the list, and the good drivers are listed.
#pragma once
#include "box/driver_library.h"
#include "box/driver_window.h"
#include "tui/ui.h"

namespace box {

// The keys' work on the library at `paths`, which must outlive the hooks.
DriverLibraryHooks LibraryKeys(tui::Ui& ui, const LibraryPaths& paths);

}  // namespace box
