/*
 * Ties the names used in scene files to the control classes and links the dragger to its base
 * type.
 */
#include "game/aircraft/controls/RegisterControls.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUI.h"
#include "game/aircraft/controls/D_Pad.h"
#include "game/aircraft/controls/DynamicVirtualStick.h"
#include "game/aircraft/controls/HandedPlacement.h"
#include "game/aircraft/controls/UIElementDragger.h"
#include "game/aircraft/controls/VirtualButton.h"
#include "game/aircraft/controls/VirtualJoyStick.h"

void RegisterControlsTypes() {
    using engine::TypeRegistry;
    // The dragger keeps the event trigger's scene operations (idempotent).
    engine::RegisterUITypes();
    // Scenes refer to these strings, so a changed string no longer matches scenes saved with the
    // old one.
    TypeRegistry::Register<VirtualButton>("VirtualButton");
    TypeRegistry::Register<VirtualJoyStick>("VirtualJoyStick");
    TypeRegistry::Register<DynamicVirtualStick>("DynamicVirtualStick");
    TypeRegistry::Register<D_Pad>("D_Pad");
    TypeRegistry::Register<UIElementDragger>("UIElementDragger");
    TypeRegistry::Register<HandedPlacement>("HandedPlacement");
    // Both names must match their registered strings, not just the C++ classes.
    TypeRegistry::SetBase("UIElementDragger", "EventTrigger");
}
