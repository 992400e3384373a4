// The Driver window's library keys in vortamen, key by key: the pick list, the
// save, and a library that is empty, missing or damaged.
#include "tests/support/driver_library_keys.h"

#include <gtest/gtest.h>

#include "tests/vortamen/harness.h"

namespace vortamen_test {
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

}  // namespace
}  // namespace vortamen_test
