#pragma once
// Registers the player life and battle-area types and their scene
// operations. Idempotent.

void RegisterLifeTypes();
