/*
 * Makes the rain effect and the music player known to the type registry under their string names.
 */
#include "game/content/RegisterContent.h"

#include "engine/core/TypeRegistry.h"
#include "game/content/sounds/MusicPlayer.h"
#include "game/content/weather/RainEffect.h"

namespace content {

void RegisterContentTypes() {
    engine::TypeRegistry::Register<RainEffect>("RainEffect");
    engine::TypeRegistry::Register<MusicPlayer>("MusicPlayer");
}

} // namespace content
