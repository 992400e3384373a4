// The Driver window's library keys in morvelin, key by key: the pick list, the
// save, and a library that is empty, missing or damaged.
#include "tests/support/driver_library_keys.h"

#include <gtest/gtest.h>

#include "morvelin/fields.h"
#include "tests/morvelin/harness.h"

namespace morvelin_test {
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

// Saved in one run, loaded in a new session of the program.
TEST(DriverLibraryKeys, ADriverSavedLoadsExactlyInANewSession) {
  keys::SavedAndLoadedInANewSessionIsTheSameDriver<Session, Session>(
      "morvelin.ses", "morvelin.ses",
      [](const core::DriverData& d) {
        morvelin::SystemSlot s = morvelin::kDefaultSystem;
        s.driver = d;
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 4; ++i) {
          const auto r = morvelin::EncodeSlot(s);
          bytes.insert(bytes.end(), r.begin(), r.end());
        }
        return bytes;
      },
      [](const std::vector<uint8_t>& file) {
        return morvelin::DecodeSlot(std::span(file).first(morvelin::kSlotSize)).driver;
      });
}

}  // namespace
}  // namespace morvelin_test
