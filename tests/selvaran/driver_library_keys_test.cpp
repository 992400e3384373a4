// The Driver window's library keys in selvaran, key by key: the pick list, the
// save, and a library that is empty, missing or damaged.
#include "tests/support/driver_library_keys.h"

#include <gtest/gtest.h>

#include "selvaran/fields.h"
#include "tests/selvaran/harness.h"
#include "tests/vortamen/harness.h"
#include "vortamen/system.h"

namespace selvaran_test {
namespace {

namespace keys = testing_support::library_keys;

TEST(DriverLibraryKeys, PickListLoadsTheChosenDriverExactly) {
  keys::PickListLoadsTheChosenDriverExactly<Session>();
}

TEST(DriverLibraryKeys, PickListScrollsAndFinds) {
  keys::PickListScrollsAndFinds<Session>();
}

TEST(DriverLibraryKeys, SaveAsksBeforeReplacing) {
  keys::SaveAsksBeforeReplacing<Session>();
}

TEST(DriverLibraryKeys, ABadLibraryIsANoticeAndTheWindowGoesOn) {
  keys::ABadLibraryIsANoticeAndTheWindowGoesOn<Session>();
}

// Saved in vortamen, loaded into selvaran in a new session.
TEST(DriverLibraryKeys, ADriverSavedInAnotherProgramLoadsExactly) {
  keys::SavedAndLoadedInANewSessionIsTheSameDriver<vortamen_test::Session, Session>(
      "vortamen.ses", "selvaran.ses",
      [](const core::DriverData& d) {
        vortamen::SystemSlot s = vortamen::DefaultSystem();
        s.driver = d;
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 4; ++i) {
          const auto r = vortamen::EncodeSlot(s);
          bytes.insert(bytes.end(), r.begin(), r.end());
        }
        return bytes;
      },
      [](const std::vector<uint8_t>& file) {
        return selvaran::DecodeSlot(std::span(file).first(selvaran::kSlotSize)).driver;
      });
}

}  // namespace
}  // namespace selvaran_test
