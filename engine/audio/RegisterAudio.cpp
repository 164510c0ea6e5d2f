/*
 * Makes both sound components known to the type registry under fixed names, and exposes the
 * source's parameterless playback controls as operations that can be looked up by name.
 */
#include "engine/audio/RegisterAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>("AudioSource")
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
    TypeRegistry::Register<AudioListener>("AudioListener");
}

} // namespace engine
