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
#include "game/aircraft/hub/FighterCenterControlSystem.h"
#include "game/aircraft/input/FighterBaseInputSystem.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/core/AppPlatform.h"
#include "game/flow/mission/MissionManager.h"
#include "game/flow/mission/MissionUI.h"
#include "game/flow/settings/Settings.h"
#include "game/weapons/FighterMachineGunSystem.h"
#include "game/weapons/FighterMissileSystem.h"

// clang-format off
// What the page (and its tests) can read of the running game: frames, the
// scene, and the player's controls and weapons in a mission.
EM_JS(void, aeroduel_report_frame, (const char* scene, int width, int height, int mobile, const float* v), {
    var s = Module.aeroduelStats || (Module.aeroduelStats = { frames: 0 });
    s.frames++;
    s.scene = UTF8ToString(scene);
    s.width = width;
    s.height = height;
    s.mobile = mobile !== 0;
    var f = HEAPF32.subarray(v >> 2, (v >> 2) + 12);
    s.player = f[0] > 0 ? { speed: f[1], yaw: f[2], pitch: f[3], roll: f[4], shots: f[5], missiles: f[6],
                            touchInput: f[7] > 0, paused: f[11] > 0 } : null;
    s.acceleration = { x: f[8], y: f[9], z: f[10] };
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

// The player's aircraft's controls and weapons, for the page's read-out.
void PlayerReadout(Scene* scene, float (&v)[12]) {
    std::fill(std::begin(v), std::end(v), 0.0f);
    Vector3 a = Input::Acceleration();
    v[8] = a.x, v[9] = a.y, v[10] = a.z;
    FighterCenterControlSystem* hub = scene ? scene->FindComponent<FighterCenterControlSystem>() : nullptr;
    FighterBaseInputSystem* in = hub ? hub->ActiveInputSystem() : nullptr;
    if (!in) return;
    v[0] = 1.0f;
    v[1] = in->SpeedControlInput(), v[2] = in->YawInput(), v[3] = in->PitchInput(), v[4] = in->RollInput();
    SceneObject* o = hub->GetObject();
    if (auto* gun = o->GetComponent<FighterMachineGunSystem>()) v[5] = static_cast<float>(gun->ShotCount());
    if (auto* m = o->GetComponent<FighterMissileSystem>())
        v[6] = static_cast<float>(m->GeneralMissileCurrentNum() + m->SpecialMissileCurrentNum());
    v[7] = dynamic_cast<FighterMobileInputSystem*>(in) ? 1.0f : 0.0f;
    MissionManager* mission = MissionManager::GetInstance();
    v[11] = mission && mission->IsPaused() ? 1.0f : 0.0f;
}

void Frame() {
    Game& g = G();
    Platform& p = *g.platform;
    Engine& e = *g.engine;
    p.PumpEvents();
    if (p.FocusChanged()) {
        if (!p.HasFocus()) PauseMissions(e);
        g.last = p.Time(); // the hidden time is not game time
    }
    double now = p.Time();
    float dt = static_cast<float>(std::clamp(now - g.last, 0.0, 0.25));
    g.last = now;
    e.Frame(dt);
    web::SavePersistentFolderIfChanged();
    if (e.QuitRequested()) {
        // A page cannot close itself; it says so and stops.
        web::SavePersistentFolderIfChanged(/*now=*/true);
        web::StopMainLoop();
        web::SetPageStatus("Thanks for flying. Close the tab to leave, or reload the page to play again.");
        return;
    }
    Scene* active = e.Scenes().ActiveScene();
    float readout[12];
    PlayerReadout(active, readout);
    aeroduel_report_frame(active ? active->Name().c_str() : "", p.Width(), p.Height(),
                          AppPlatform::IsMobilePlatform() ? 1 : 0, readout);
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

// For the page's tests: a float setting as the settings menu stores it.
extern "C" EMSCRIPTEN_KEEPALIVE void aeroduel_set_float_preference(const char* key, float value) {
    if (key) engine::Preferences::SetFloat(key, value);
}
extern "C" EMSCRIPTEN_KEEPALIVE float aeroduel_get_float_preference(const char* key, float fallback) {
    return key ? engine::Preferences::GetFloat(key, fallback) : fallback;
}

int main() {
    web::SetPageStatus("Starting…");
    // The saved settings come from IndexedDB, which answers asynchronously.
    web::MountPersistentFolder(PERSISTENT_FOLDER, StartGame);
    return 0;
}
