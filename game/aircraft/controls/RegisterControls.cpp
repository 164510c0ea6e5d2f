#include "game/aircraft/controls/RegisterControls.h"

#include "engine/core/TypeRegistry.h"
#include "game/aircraft/controls/VirtualButton.h"
#include "game/aircraft/controls/VirtualJoyStick.h"

void RegisterControlsTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<VirtualButton>("VirtualButton");
    TypeRegistry::Register<VirtualJoyStick>("VirtualJoyStick");
}
