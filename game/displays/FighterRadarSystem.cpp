#include "game/displays/FighterRadarSystem.h"
