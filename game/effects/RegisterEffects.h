#pragma once
// Registers the effect components (trails, one-shot effects, screen
// effects) and the screen effects' shaders. Idempotent.

void RegisterEffectTypes();
