/*
 * Ties the field table to the hooks that keep a system's dependent values current. The definition
 * hands out AfterEdit for a single changed field and DeriveStored for a whole record; both finish
 * by recomputing the acoustic elements.
 */
#include "selvaran/design.h"

#include "box/derived.h"
#include "box/design_face_of.h"
#include "core/air.h"
#include "selvaran/fields.h"
#include "selvaran/model.h"
#include "selvaran/program.h"

namespace selvaran {

void AfterEdit(SystemSlot& slot, const box::Field<SystemSlot>& field,
               const core::AirConditions& air) {
  // Driver values depend on driver entries and the air, so a box or equalizer entry leaves the
  // stored ones as they are.
  if (field.window == box::kDriverWindow)
    box::StoreDriverDerived(slot, core::ComputeDriverDerived(slot.driver, air));
  if (field.name == "RearType" || field.name == "FrontType") KeepClosedRearInCascade(slot);
  RecomputeElements(slot, air);
}

void DeriveStored(SystemSlot& slot, const core::AirConditions& air) {
  box::StoreDriverDerived(slot, core::ComputeDriverDerived(slot.driver, air));
  RecomputeElements(slot, air);
}

box::DesignDef<SystemSlot> DesignDefinition() {
  return {.program = "selvaran",
          .rows = kFields.Rows(),
          .defaults = DefaultSystem(),
          .air = core::DefaultAir(),
          .afterEdit = &AfterEdit,
          .derive = &DeriveStored};
}

box::DesignFace Designs() {
  return box::DesignFaceOf(kFields, DesignDefinition());
}

box::DesignFace Program::Designs() {
  return selvaran::Designs();
}

}  // namespace selvaran
