#include "game/aircraft/hud/FighterHUDSystem.h"
