#pragma once
// Size of the window (or offscreen target) in pixels. The platform sets it;
// with no platform it is 1280 x 720.

namespace engine {

class Screen {
public:
    static int Width() { return ms_Width; }
    static int Height() { return ms_Height; }
    static void SetSize(int width, int height);
    static bool FullScreen() { return ms_FullScreen; }
    static void SetFullScreenFlag(bool v) { ms_FullScreen = v; }

private:
    static inline int ms_Width = 1280;
    static inline int ms_Height = 720;
    static inline bool ms_FullScreen = false;
};

} // namespace engine
