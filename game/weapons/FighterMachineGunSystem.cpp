#include "game/weapons/FighterMachineGunSystem.h"
