/*
 * Recomputes the values a system record stores beside its inputs, either those one edited window
 * affects or all of them, and hands both routines to the design code as callbacks.
 */
#include "morvelin/design.h"

#include "box/derived.h"
#include "box/design_face_of.h"
#include "core/air.h"
#include "morvelin/fields.h"
#include "morvelin/misc_calc.h"
#include "morvelin/program.h"

namespace morvelin {

void AfterEdit(SystemSlot& slot, const box::Field<SystemSlot>& field,
               const core::AirConditions& air) {
  if (field.window == box::kDriverWindow)
    box::StoreDriverDerived(slot, core::ComputeDriverDerived(slot.driver, air));
  // Both windows count because the density depends on cL from the line window and Porosity from
  // the fibre window.
  if (field.window == kLineWindow || field.window == kFiberWindow) StoreInLineDensity(slot);
}

void DeriveStored(SystemSlot& slot, const core::AirConditions& air) {
  box::StoreDriverDerived(slot, core::ComputeDriverDerived(slot.driver, air));
  StoreInLineDensity(slot);
}

box::DesignDef<SystemSlot> DesignDefinition() {
  return {.program = "morvelin",
          .rows = kFields.Rows(),
          .defaults = kDefaultSystem,
          .air = core::MorvelinDefaultAir(),
          .afterEdit = &AfterEdit,
          .derive = &DeriveStored};
}

box::DesignFace Designs() {
  return box::DesignFaceOf(kFields, DesignDefinition());
}

box::DesignFace Program::Designs() {
  // The qualification is needed: a plain Designs() would find this member and recurse.
  return morvelin::Designs();
}

}  // namespace morvelin
