#include "game/weapons/hud/MachineGunStateUISettings.h"

void MachineGunStateUISettings::SetColor(bool mobile) { m_Mobile = mobile; }
