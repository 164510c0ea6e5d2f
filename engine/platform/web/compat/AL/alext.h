#pragma once
// The browser build's OpenAL extension header: Emscripten's OpenAL has the
// extensions' behaviour but not this header. Only the names the audio back
// end uses. Desktop builds never see this folder.
#include <AL/al.h>
#include <AL/alc.h>

#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313 // ALC_EXT_disconnect
#endif
