// morvelin's designs (box/design.h): its field table with what its windows
// do after an entry.
#pragma once
#include "box/design.h"
#include "box/design_face.h"
#include "morvelin/system.h"

namespace morvelin {

// After an entry: the driver window's derived values, the line and fibre
// windows' in-line density rhoL.
void AfterEdit(SystemSlot& slot, const box::Field<SystemSlot>& field,
               const core::AirConditions& air);
// The derived driver values and rhoL of a system, as its windows store them
// when it is displayed.
void DeriveStored(SystemSlot& slot, const core::AirConditions& air);

box::DesignDef<SystemSlot> DesignDefinition();
box::DesignFace Designs();

}  // namespace morvelin
