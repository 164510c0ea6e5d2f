#include "app/runner/Setup.h"

#include <ostream>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/data/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIModule.h"

namespace aeroduel {

using namespace engine;

Session CreateSession(const RunnerOptions& o, std::ostream& err) {
    Session s;
    PlatformOptions po;
    po.width = o.width;
    po.height = o.height;
    po.fullscreen = o.fullscreen;
    PlatformKind kind = o.headless ? PlatformKind::Headless : o.offscreen ? PlatformKind::Offscreen : PlatformKind::Desktop;
    if (kind == PlatformKind::Desktop) {
        // The player's stored quality level; its anti-aliasing is a property
        // of the window, so a change of level reaches it at the next start.
        if (Preferences::HasKey("pPQuality")) {
            int level = Preferences::GetInt("pPQuality");
            if (level >= 0 && level < QualitySettings::LevelCount()) QualitySettings::SetQualityLevel(level);
        }
        po.msaaSamples = QualitySettings::Current().msaaSamples;
    }
    s.platform = CreatePlatform(kind, po);
    if (!s.platform && kind == PlatformKind::Offscreen) {
        Log::Warning("No offscreen GL context could be made; running without graphics");
        s.platform = CreatePlatform(PlatformKind::Headless, po);
    }
    if (!s.platform) {
        err << "aeroduel: the game window could not be opened (see the log above); "
               "use --headless or --offscreen on machines without a display\n";
        return s;
    }
    s.engine = std::make_unique<Engine>();
    Engine& e = *s.engine;
    e.AddModule(std::make_unique<InputModule>());
    e.AddModule(std::make_unique<PhysicsWorld>());
    // Headless and offscreen runs are for tests and pictures: no sound device.
    e.AddModule(AudioModule::Create(/*preferNull=*/kind != PlatformKind::Desktop));
    // The UI submits its canvases in its render step, before the renderer draws.
    e.AddModule(std::make_unique<UIModule>());
    e.AddModule(std::make_unique<Renderer>(s.platform->HasGraphics()));
    return s;
}

} // namespace aeroduel
