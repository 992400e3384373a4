// selvaran's designs (box/design.h): its field table with what its windows,
// menus and main loop do after an entry.
#pragma once
#include "box/design.h"
#include "box/design_face.h"
#include "selvaran/system.h"

namespace selvaran {

// After an entry: the driver window's derived values; a closed rear chamber
// in Cascade once a chamber type is chosen; the acoustic elements, which the
// main loop recomputes after every item.
void AfterEdit(SystemSlot& slot, const box::Field<SystemSlot>& field,
               const core::AirConditions& air);
// The derived driver values and the acoustic elements of a system.
void DeriveStored(SystemSlot& slot, const core::AirConditions& air);

box::DesignDef<SystemSlot> DesignDefinition();
box::DesignFace Designs();

}  // namespace selvaran
