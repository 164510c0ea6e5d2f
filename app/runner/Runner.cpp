#include "app/runner/Runner.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/runner/DemoScene.h"
#include "app/runner/Example.h"
#include "app/runner/FocusPause.h"
#include "app/runner/InputScript.h"
#include "app/runner/Setup.h"
#include "app/runner/Trace.h"
#include "engine/core/Core.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUI.h"
#include "game/ai/RegisterAI.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/displays/RegisterDisplays.h"
#include "game/effects/RegisterEffects.h"
#include "game/flow/RegisterFlow.h"
#include "game/flow/settings/RegisterSettings.h"
#include "game/flow/settings/Settings.h"
#include "game/content/ContentScenes.h"
#include "game/content/sounds/SoundBank.h"
#include "game/weapons/RegisterWeapons.h"
#include "game/services/RegisterServices.h"
#include "engine/input/Input.h"

namespace aeroduel {

using namespace engine;

void RegisterAllTypes() {
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterParticleTypes();
    RegisterAnimTypes();
    RegisterUITypes();
    RegisterEffectTypes(); // before the weapon templates, which look effects up by name
    RegisterWeaponTypes();
    RegisterAircraftTypes();
    RegisterAITypes();
    RegisterDisplayTypes();
    RegisterFlowTypes();
    RegisterSettingsTypes();
    RegisterServicesTypes();
    RegisterExampleTypes();
    // Sounds are made on first use in simulated runs; the desktop game makes
    // them all at start so that the first shot does not stall a frame.
    content::SoundBank::RegisterAssets();
}

void RegisterScenes(Engine& e) {
    SceneManager& sm = e.Scenes();
    // The flight test comes first: it is what the desktop game opens until
    // the menus exist.
    RegisterAircraftScenes(sm);
    RegisterWeaponScenes(sm);
    RegisterAIScenes(sm);
    content::RegisterContentScenes(sm);
    // A scene from data (shows the file format) and the same built in code.
    AddSceneFileToBuildList(sm, "Example", "Assets/AeroDuel/Scenes/Example");
    sm.AddToBuildList("ExampleCode", BuildExampleScene);
    sm.AddToBuildList("EngineDemo", BuildEngineDemoScene);
}

namespace {

// A scene whose file is missing or broken has been reported by the loader
// (naming the file); the run cannot start without it.
bool LoadFirstScene(Engine& e, const std::string& sceneName, std::ostream& err) {
    e.Scenes().LoadScene(sceneName);
    const Scene* active = e.Scenes().ActiveScene();
    if (active && active->Name() == sceneName) return true;
    err << "aeroduel: the scene \"" << sceneName << "\" could not be loaded (see the message above)\n";
    return false;
}

// Simulated time: fixed frames, optional input script, trace and screenshot.
int RunSimulated(const RunnerOptions& o, Session& session, const std::string& sceneName, std::ostream& out,
                 std::ostream& err) {
    Engine& e = *session.engine;
    InputScript script;
    if (!o.inputScript.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputScript, error)) {
            err << "aeroduel: " << error << "\n";
            return 2;
        }
    }
    TraceWriter trace;
    if (!o.traceFile.empty()) {
        std::string error;
        if (!trace.Open(o.traceFile, error)) {
            err << "aeroduel: " << error << "\n";
            return 2;
        }
        trace.SetObjects(o.traceObjects);
    }

    uint64_t errorsBefore = Log::Count(LogLevel::Error);
    auto wallStart = std::chrono::steady_clock::now();
    if (!LoadFirstScene(e, sceneName, err)) return 2;
    const float dt = 1.0f / static_cast<float>(o.fps);
    const long frames = std::lround(o.seconds * o.fps);
    long frame = 0;
    bool shotTaken = o.screenshotFile.empty();
    bool outputFailed = false;
    for (; frame < frames && !e.QuitRequested(); ++frame) {
        script.Feed(static_cast<double>(frame) / o.fps);
        e.Frame(dt);
        trace.WriteFrame(e.Scenes().ActiveScene(), Time::FrameCount(), Time::GameTime());
        // The last frame takes a shot asked for at the very end, whatever
        // rounding the summed frame times carry.
        if (!shotTaken && (Time::GameTime() + 1e-6 >= o.screenshotAt || frame + 1 == frames)) {
            shotTaken = true;
            if (!session.platform->SaveScreenshot(o.screenshotFile)) {
                err << "aeroduel: the screenshot could not be written to " << o.screenshotFile << "\n";
                outputFailed = true;
            }
        }
    }
    if (!shotTaken && frame == 0) {
        err << "aeroduel: the run has no frame to take the screenshot from; nothing was written to "
            << o.screenshotFile << "\n";
        outputFailed = true;
    } else if (!shotTaken) {
        err << "aeroduel: the run ended at " << static_cast<double>(frame) / o.fps << " s, before the screenshot time "
            << o.screenshotAt << " s; nothing was written to " << o.screenshotFile << "\n";
        outputFailed = true;
    }
    std::string traceError;
    if (!trace.Close(traceError)) {
        err << "aeroduel: " << traceError << "\n";
        outputFailed = true;
    }
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

    nlohmann::json summary;
    Scene* active = e.Scenes().ActiveScene();
    summary["scene"] = active ? active->Name() : sceneName;
    summary["seconds"] = static_cast<double>(frame) / o.fps;
    summary["frames"] = frame;
    summary["errors"] = Log::Count(LogLevel::Error) - errorsBefore;
    summary["wall_ms"] = std::round(wallMs * 10.0) / 10.0;
    // Flushed at once: a sanitizer report at exit ends the process without
    // flushing the streams, and the summary line would be lost.
    out << summary.dump() << "\n" << std::flush;
    return outputFailed ? 1 : 0;
}

// The desktop loop: real time, platform events, F12 writes a screenshot.
int RunDesktop(const RunnerOptions& o, Session& session, const std::string& sceneName, std::ostream& err) {
    Engine& e = *session.engine;
    Platform& p = *session.platform;
    content::SoundBank::GenerateAll();
    // A player who never opened the settings still steers by touch.
    Settings::StoreMissingDefaults();
    if (!LoadFirstScene(e, sceneName, err)) return 2;
    double last = p.Time();
    int shot = 0;
    FocusPause focusPause;
    while (!e.QuitRequested()) {
        if (!p.PumpEvents()) break;
        focusPause.Update(p.HasFocus());
        double now = p.Time();
        float dt = static_cast<float>(now - last);
        last = now;
        e.Frame(dt);
        if (Input::GetKeyDown(Key::F12)) {
            std::string file = "aeroduel-" + std::to_string(++shot) + ".png";
            if (p.SaveScreenshot(file)) Log::Info("Screenshot written to {0}", file);
        }
        if (Input::GetKeyDown(Key::F11)) p.ToggleFullscreen();
        p.SwapBuffers();
    }
    (void)o;
    return 0;
}

} // namespace

int Run(const RunnerOptions& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << UsageText();
        return 0;
    }
    RegisterAllTypes();
    Random::InitState(o.seed);
    Input::Reset();
    std::string sceneName;
    {
        // The build list is checked before any window or device opens.
        Engine probe;
        RegisterScenes(probe);
        SceneManager& sm = probe.Scenes();
        if (o.listScenes) {
            for (size_t i = 0; i < sm.BuildCount(); ++i) out << i << " " << sm.NameOf(static_cast<int>(i)) << "\n";
            return 0;
        }
        sceneName = o.scene.empty() ? sm.NameOf(0) : o.scene;
        if (sm.BuildIndexOf(sceneName) < 0) {
            err << "aeroduel: unknown scene \"" << sceneName << "\"; known scenes:";
            for (size_t i = 0; i < sm.BuildCount(); ++i) err << " " << sm.NameOf(static_cast<int>(i));
            err << "\n";
            return 2;
        }
    }
    Session session = CreateSession(o, err);
    if (!session.engine) return 2;
    RegisterScenes(*session.engine);
    // A screenshot, a trace or an input script asks for a run in simulated
    // time, in a window too (with SDL_VIDEODRIVER=offscreen, say): the
    // desktop loop would never take them.
    if (o.headless || o.offscreen || !o.screenshotFile.empty() || !o.traceFile.empty() || !o.inputScript.empty())
        return RunSimulated(o, session, sceneName, out, err);
    return RunDesktop(o, session, sceneName, err);
}

int RunMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    auto o = ParseOptions(args, error);
    if (!o) {
        err << "aeroduel: " << error << "\n" << UsageText();
        return 2;
    }
    return Run(*o, out, err);
}

} // namespace aeroduel
