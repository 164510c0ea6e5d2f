// aeroduel in the browser: the same engine and game as the desktop, with
// the page's canvas as its window, the browser driving the frames, and
// the settings kept in the browser's storage.

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/Runner.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Core.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebPage.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIModule.h"
#include "game/content/sounds/SoundBank.h"
#include "game/core/AppPlatform.h"
#include "game/flow/mission/MissionUI.h"
#include "game/flow/settings/Settings.h"

// clang-format off
// What the page (and its tests) can read of the running game.
EM_JS(void, aeroduel_report_frame, (const char* scene, int width, int height), {
    var s = Module.aeroduelStats || (Module.aeroduelStats = { frames: 0 });
    s.frames++;
    s.scene = UTF8ToString(scene);
    s.width = width;
    s.height = height;
    if (!s.firstFrameMs) {
        s.firstFrameMs = performance.now();
        console.log("AeroDuel: first frame " + Math.round(s.firstFrameMs) + " ms after the page started loading");
    }
    window.aeroduelStats = s;
});

// "?scene=NAME" opens another scene of the build list (for tests).
EM_JS(char*, aeroduel_query_scene, (), {
    var name = new URLSearchParams(window.location.search).get("scene") || "";
    return stringToNewUTF8(name);
});
// clang-format on

namespace {

using namespace engine;

// The settings folder: IndexedDB behind it, so it survives reloads.
constexpr const char* PERSISTENT_FOLDER = "/persistent";

struct Game {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Engine> engine;
    double last = 0.0;
};

Game& G() {
    static Game g;
    return g;
}

// A hidden page gets no frames; a mission left running would jump ahead
// when it comes back, so it waits in its pause menu instead.
void PauseMissions(Engine& e) {
    Scene* scene = e.Scenes().ActiveScene();
    if (!scene) return;
    std::vector<MissionUI*> screens;
    scene->FindComponents(screens);
    for (MissionUI* ui : screens) ui->OpenPauseMenu();
}

void Frame() {
    Game& g = G();
    Platform& p = *g.platform;
    Engine& e = *g.engine;
    p.PumpEvents();
    if (p.FocusChanged()) {
        if (!p.HasFocus()) {
            PauseMissions(e);
            web::SavePersistentFolderIfChanged(/*now=*/true);
        }
        g.last = p.Time(); // the hidden time is not game time
    }
    double now = p.Time();
    float dt = static_cast<float>(std::clamp(now - g.last, 0.0, 0.25));
    g.last = now;
    e.Frame(dt);
    web::SavePersistentFolderIfChanged();
    Scene* active = e.Scenes().ActiveScene();
    aeroduel_report_frame(active ? active->Name().c_str() : "", p.Width(), p.Height());
}

void StartGame() {
    Game& g = G();
    Preferences::SetStorageDirectory(PERSISTENT_FOLDER);
    AppPlatform::SetWebTouchDevice(web::IsTouchDevice());
    Log::Info("Web: {0} browser; {1}", AppPlatform::IsMobilePlatform() ? "phone or tablet" : "desktop",
              AppPlatform::IsMobilePlatform() ? "touch controls" : "keyboard and gamepad");

    aeroduel::RegisterAllTypes();
    Random::InitState(static_cast<uint32_t>(emscripten_get_now()));
    Input::Reset();

    PlatformOptions po;
    if (Preferences::HasKey("pPQuality")) {
        int level = Preferences::GetInt("pPQuality");
        if (level >= 0 && level < QualitySettings::LevelCount()) QualitySettings::SetQualityLevel(level);
    }
    po.msaaSamples = QualitySettings::Current().msaaSamples;
    g.platform = CreatePlatform(PlatformKind::Web, po);
    if (!g.platform) {
        web::SetPageStatus("AeroDuel needs WebGL2, which this browser did not give. "
                           "Try a current Chrome, Firefox, Safari or Edge, or turn on hardware acceleration.");
        return;
    }

    g.engine = std::make_unique<Engine>();
    Engine& e = *g.engine;
    e.AddModule(std::make_unique<InputModule>());
    e.AddModule(std::make_unique<PhysicsWorld>());
    // The browser's audio starts on the player's first tap or key.
    e.AddModule(AudioModule::Create(/*preferNull=*/false));
    e.AddModule(std::make_unique<UIModule>());
    e.AddModule(std::make_unique<Renderer>(g.platform->HasGraphics()));
    aeroduel::RegisterScenes(e);

    content::SoundBank::GenerateAll();
    Settings::StoreMissingDefaults();

    std::string scene;
    if (char* q = aeroduel_query_scene()) {
        scene = q;
        free(q);
    }
    SceneManager& sm = e.Scenes();
    if (!scene.empty() && sm.BuildIndexOf(scene) < 0) {
        Log::Error("Web: there is no scene \"{0}\"; opening the main menu", scene);
        scene.clear();
    }
    sm.LoadScene(scene.empty() ? sm.NameOf(0) : scene);
    web::SetPageStatus("");
    g.last = g.platform->Time();
    web::RunMainLoop(Frame);
}

} // namespace

int main() {
    web::SetPageStatus("Starting…");
    // The saved settings come from IndexedDB, which answers asynchronously.
    web::MountPersistentFolder(PERSISTENT_FOLDER, StartGame);
    return 0;
}
