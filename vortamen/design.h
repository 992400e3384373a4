// vortamen's designs (box/design.h): its field table with what the box
// window and the type menu do after an entry.
#pragma once
#include "box/design.h"
#include "box/design_face.h"
#include "vortamen/system.h"

namespace vortamen {

// After an entry of the box window or a type chosen in the type menu, the
// tuning rule (fB = k·fP for a PR box, fP = fB/k otherwise), as the window
// applies it; the other windows store nothing more.
void AfterEdit(SystemSlot& slot, const box::Field<SystemSlot>& field, const core::AirConditions&);

box::DesignDef<SystemSlot> DesignDefinition();
box::DesignFace Designs();

}  // namespace vortamen
