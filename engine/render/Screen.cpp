/*
 * Stores the new window size, refusing zero or negative sides so the last valid size stays.
 */
#include "engine/render/Screen.h"

#include "engine/core/Log.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screen: ignoring invalid size {0}x{1}", width, height);
        return;
    }
    ms_Width = width;
    ms_Height = height;
}

} // namespace engine
