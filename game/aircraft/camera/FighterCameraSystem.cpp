#include "game/aircraft/camera/FighterCameraSystem.h"
