#pragma once
// The inputs a player or a modder can hand the game, as fuzz targets: scene
// and template files, the preferences file and the runner's input scripts.
// Each takes any bytes and must neither crash, hang, leak nor hit undefined
// behaviour. The libFuzzer executables and the regression test (which
// replays every input that once failed) call the same functions.

#include <cstddef>
#include <cstdint>

namespace aeroduel::fuzz {

// Loads the bytes as a scene file, then as a template file.
int SceneFile(const uint8_t* data, size_t size);
// Writes the bytes as the preferences file, loads it and reads values back.
int PreferencesFile(const uint8_t* data, size_t size);
// Loads the bytes as an input script and feeds all its events.
int InputScriptFile(const uint8_t* data, size_t size);

} // namespace aeroduel::fuzz
