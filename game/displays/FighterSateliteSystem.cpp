#include "game/displays/FighterSateliteSystem.h"
