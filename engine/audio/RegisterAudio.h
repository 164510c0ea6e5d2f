#pragma once
// Registers the sound components (AudioSource, AudioListener) with the
// type registry so that scene files and template copies can create them.
// Idempotent.

namespace engine {
void RegisterAudioTypes();
} // namespace engine
