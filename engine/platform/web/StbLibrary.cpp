// The browser build compiles the stb functions that the desktop takes from
// Debian's libstb (images read and written); fonts build theirs in Font.cpp.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
