#pragma once
// The browser build's GL header: the renderer uses only calls that GLES 3.0
// has, which Emscripten maps onto WebGL2. Desktop builds never see this
// folder and use the real loader.
#include <GLES3/gl3.h>
