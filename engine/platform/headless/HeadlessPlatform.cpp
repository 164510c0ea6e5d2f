// No window and no GL: the renderer runs null, the frame loop unchanged.
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
class HeadlessPlatform final : public Platform {
public:
    // Each size falls back on its own, so a request for 0x600 becomes 1280x600.
    explicit HeadlessPlatform(const PlatformOptions& o) : m_Width(o.width > 0 ? o.width : 1280), m_Height(o.height > 0 ? o.height : 720) {
        // Published once here, because no window event will ever report a size.
        Screen::SetSize(m_Width, m_Height);
    }
    PlatformKind Kind() const override { return PlatformKind::Headless; }
    bool HasGraphics() const override { return false; }
    // Nothing here can ask to quit, so a loop running on this platform has to be ended by
    // something else.
    bool PumpEvents() override { return true; }
    void SwapBuffers() override {}
    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }

private:
    int m_Width, m_Height;
};
} // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options) {
    return std::make_unique<HeadlessPlatform>(options);
}

} // namespace engine
