#include "game/aircraft/animation/RegisterAircraftAnimation.h"

#include "engine/core/TypeRegistry.h"

void RegisterAircraftAnimationTypes() {}
