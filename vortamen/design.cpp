/*
 * Describes the slot's fields, defaults and tuning rule to the shared design code, which calls
 * AfterEdit through the definition.
 */
#include "vortamen/design.h"

#include "box/design_face_of.h"
#include "core/air.h"
#include "vortamen/fields.h"
#include "vortamen/misc_calc.h"
#include "vortamen/program.h"

namespace vortamen {

void AfterEdit(SystemSlot& slot, const box::Field<SystemSlot>& field, const core::AirConditions&) {
  if (field.window == kBoxWindow || field.name == "BoxType") ApplyTuningRule(slot);
}

box::DesignDef<SystemSlot> DesignDefinition() {
  return {.program = "vortamen",
          .rows = kFields.Rows(),
          .defaults = DefaultSystem(),
          .air = core::DefaultAir(),
          .afterEdit = &AfterEdit,
          .derive = nullptr};
}

box::DesignFace Designs() {
  return box::DesignFaceOf(kFields, DesignDefinition());
}

// The namespace is needed in the call: a bare Designs() would find this member first and recurse
// without end.
box::DesignFace Program::Designs() {
  return vortamen::Designs();
}

}  // namespace vortamen
