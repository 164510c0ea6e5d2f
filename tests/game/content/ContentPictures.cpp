/*
 * Draws a running scene into an offscreen texture and returns its RGBA bytes. A single platform,
 * created on first use, serves the whole process and decides whether rendering is possible.
 * Rendering borrows the current engine, adds a renderer if it has none, points a camera at the
 * texture, runs the frames and then reads the pixels back.
 */
#include "tests/game/content/ContentPictures.h"

#include <cstdlib>
#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace content_test {

namespace {
engine::Platform* SharedPlatform() {
    static std::unique_ptr<engine::Platform> platform = [] {
        engine::PlatformOptions o;
        o.width = 640;
        o.height = 360;
        o.title = "content pictures";
        return engine::CreatePlatform(engine::PlatformKind::Offscreen, o);
    }();
    return platform.get();
}
} // namespace

bool HasGpu() { return SharedPlatform() != nullptr && SharedPlatform()->HasGraphics(); }

std::string ShotsDir() {
    const char* d = std::getenv("AERODUEL_SHOTS_DIR");
    return d ? std::string(d) : std::string();
}

bool RenderMainCamera(engine::Scene& scene, int width, int height, std::vector<uint8_t>& rgba, int frames) {
    if (!HasGpu()) return false;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return false;
    engine::Renderer* r = e->GetModule<engine::Renderer>();
    if (!r) r = e->AddModule(std::make_unique<engine::Renderer>(true));
    std::vector<engine::Camera*> cams;
    scene.FindComponents(cams);
    engine::Camera* cam = engine::Camera::Main();
    // Without a main camera, the first one found in the scene is used.
    if (!cam && !cams.empty()) cam = cams.front();
    if (!cam) return false;
    auto target = engine::RenderTexture::Create(width, height, true);
    cam->targetTexture = target;
    engine::Screen::SetSize(width, height);
    for (int i = 0; i < frames; ++i) e->Frame(1.0f / 30.0f);
    target->ReadPixels(rgba);
    // The camera outlives this call, so it must let go of the texture.
    cam->targetTexture.reset();
    return rgba.size() == size_t(width) * height * 4;
}

size_t DistinctColours(const std::vector<uint8_t>& rgba) {
    std::set<int> colours;
    // Looks at one pixel in 31, a step of 124 bytes, and packs red, green and blue into one
    // integer. Alpha is ignored.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 31) colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return colours.size();
}

} // namespace content_test
