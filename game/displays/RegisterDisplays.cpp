#include "game/displays/RegisterDisplays.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUI.h"
#include "game/displays/UICircle.h"
#include "game/displays/UIGrid.h"
#include "game/displays/UIRectangle.h"
#include "game/displays/UIView.h"

void RegisterDisplayTypes() {
    engine::RegisterUITypes();
    engine::TypeRegistry::Register<UIGrid>("UIGrid");
    engine::TypeRegistry::Register<UIRectangle>("UIRectangle");
    engine::TypeRegistry::Register<UICircle>("UICircle");
    engine::TypeRegistry::Register<UIView>("UIView");
}
