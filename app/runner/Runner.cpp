#include "app/runner/Runner.h"

#include <chrono>
#include <thread>
#include <cmath>
#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/runner/DemoScene.h"
#include "app/runner/Example.h"
#include "app/runner/FocusPause.h"
#include "app/runner/InputScript.h"
#include "app/runner/Recorder.h"
#include "app/runner/Setup.h"
#include "app/runner/Trace.h"
#include "app/runner/WindowIcon.h"
#include "engine/core/Core.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/data/Preferences.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUI.h"
#include "game/ai/RegisterAI.h"
#include "game/bot/RegisterBot.h"
#include "game/core/MissionResults.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/displays/RegisterDisplays.h"
#include "game/effects/RegisterEffects.h"
#include "game/flow/RegisterFlow.h"
#include "game/flow/menus/SoakCycle.h"
#include "game/flow/mission/MissionFlowTestScene.h"
#include "game/flow/settings/RegisterSettings.h"
#include "game/flow/settings/Settings.h"
#include "game/content/ContentScenes.h"
#include "game/content/RegisterContent.h"
#include "game/content/sounds/MusicPlayer.h"
#include "game/content/sounds/SoundBank.h"
#include "game/weapons/RegisterWeapons.h"
#include "game/services/RegisterServices.h"
#include "game/flow/scene/RegisterMissionScenes.h"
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
    bot::RegisterBotTypes();
    content::RegisterContentTypes();
    RegisterDisplayTypes();
    RegisterFlowTypes();
    RegisterSettingsTypes();
    RegisterServicesTypes();
    RegisterMissionSceneTypes();
    RegisterExampleTypes();
    // Sounds are made on first use in simulated runs; the desktop game makes
    // them all at start so that the first shot does not stall a frame.
    content::SoundBank::RegisterAssets();
}

void RegisterScenes(Engine& e) {
    SceneManager& sm = e.Scenes();
    // The main menu opens the game (build index 0); the loading scene that
    // every scene change passes through is build index 1.
    AddSceneFileToBuildList(sm, "MainMenu", "Assets/AeroDuel/Scenes/MainMenu");
    AddSceneFileToBuildList(sm, "Loading", "Assets/AeroDuel/Scenes/Loading");
    RegisterMissionScenes(sm);
    RegisterAircraftScenes(sm);
    RegisterWeaponScenes(sm);
    RegisterAIScenes(sm);
    content::RegisterContentScenes(sm);
    mission_flow_test::RegisterScenes(sm);
    // A scene from data (shows the file format) and the same built in code.
    sm.AddToBuildList("Example", BuildExampleFileScene);
    sm.AddToBuildList("ExampleCode", BuildExampleScene);
    sm.AddToBuildList("EngineDemo", BuildEngineDemoScene);
    RegisterServicesScenes(sm);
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

// Where the desktop game remembers its window between runs.
constexpr const char* FULLSCREEN_PREF = "WindowFullscreen";

// A file the recording can be written to, checked before the run so that
// a bad path is reported at once and not after a long session.
bool CheckRecordFile(const std::string& path, std::ostream& err) {
    if (path.empty()) return true;
    std::string error;
    InputRecorder probe;
    if (probe.Save(path, error)) return true;
    err << "aeroduel: " << error << "\n";
    return false;
}

bool SaveRecording(const InputRecorder& recorder, const std::string& path, std::ostream& err) {
    std::string error;
    if (recorder.Save(path, error)) {
        Log::Info("Recorded {0} input events to {1}", recorder.EventCount(), path);
        return true;
    }
    err << "aeroduel: " << error << "\n";
    return false;
}

// Opens the run's trace when one is asked for; false (after saying why) when
// it cannot be written.
bool OpenTrace(const RunnerOptions& o, TraceWriter& trace, std::ostream& err) {
    if (o.traceFile.empty()) return true;
    std::string error;
    if (!trace.Open(o.traceFile, error)) {
        err << "aeroduel: " << error << "\n";
        return false;
    }
    trace.SetObjects(o.traceObjects);
    return true;
}

// Simulated time: fixed frames, optional input script, trace, screenshot
// and recording.
int RunSimulated(const RunnerOptions& o, Session& session, const std::string& sceneName, InputScript& script,
                 std::ostream& out, std::ostream& err) {
    Engine& e = *session.engine;
    TraceWriter trace;
    if (!OpenTrace(o, trace, err)) return 2;
    if (!CheckRecordFile(o.recordFile, err)) return 2;
    const bool recording = !o.recordFile.empty();
    InputRecorder recorder;
    if (recording) recorder.Begin(o.seed, o.fps, sceneName, o.autoplay);
    FocusPause pause;
    long frame = 0;
    script.SetFocusHandler([&](bool focused) {
        pause.SetFocused(focused);
        if (recording) recorder.Focus(frame, focused);
    });

    uint64_t errorsBefore = Log::Count(LogLevel::Error);
    auto wallStart = std::chrono::steady_clock::now();
    if (!LoadFirstScene(e, sceneName, err)) return 2;
    const float dt = 1.0f / static_cast<float>(o.fps);
    const long frames = std::lround(o.seconds * o.fps);
    bool shotTaken = o.screenshotFile.empty();
    bool outputFailed = false;
    for (; frame < frames && !e.QuitRequested(); ++frame) {
        script.Feed(static_cast<double>(frame) / o.fps);
        if (recording) recorder.CaptureFrame(frame);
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
    script.SetFocusHandler(nullptr);
    if (recording) {
        recorder.End(frame);
        SaveRecording(recorder, o.recordFile, err);
    }

    nlohmann::json summary;
    Scene* active = e.Scenes().ActiveScene();
    summary["scene"] = active ? active->Name() : sceneName;
    summary["seconds"] = static_cast<double>(frame) / o.fps;
    summary["frames"] = frame;
    summary["errors"] = Log::Count(LogLevel::Error) - errorsBefore;
    summary["wall_ms"] = std::round(wallMs * 10.0) / 10.0;
    summary["result"] = MissionResults::ResultName(MissionResults::GetResult());
    summary["kills"] = MissionResults::Kills();
    summary["deaths"] = MissionResults::Deaths();
    if (MissionResults::GetResult() != MissionResults::Result::None)
        summary["result_at"] = std::round(MissionResults::ResultTime() * 100.0) / 100.0;
    // Flushed at once: a sanitizer report at exit ends the process without
    // flushing the streams, and the summary line would be lost.
    out << summary.dump() << "\n" << std::flush;
    return outputFailed ? 1 : 0;
}

// The desktop loop: platform events, F12 writes a screenshot. A session
// that is recorded or replayed runs on the fixed frame step (paced to real
// time): a replay is exact only when every frame has the length it had
// when it was recorded, and recording the length of each frame instead
// would tie the replay to the recording machine's frame rate. Otherwise
// frames follow real time.
int RunDesktop(const RunnerOptions& o, Session& session, const std::string& sceneName, InputScript& script,
               std::ostream& err) {
    Engine& e = *session.engine;
    Platform& p = *session.platform;
    const bool replaying = !o.inputScript.empty();
    const bool recording = !o.recordFile.empty();
    const bool fixedStep = replaying || recording;
    if (!CheckRecordFile(o.recordFile, err)) return 2;
    // A trace of a played session, to set beside its replay's.
    TraceWriter trace;
    if (!OpenTrace(o, trace, err)) return 2;

    {
        const std::vector<unsigned char> icon = DrawWindowIcon(64);
        p.SetIcon(64, 64, icon.data());
    }
    // The window as the player left it last time; --fullscreen always wins.
    if (!o.fullscreen && Preferences::GetInt(FULLSCREEN_PREF, 0) == 1) p.SetFullscreen(true);
    // A replay plays its recorded input only.
    if (replaying) p.SetFeedsInput(false);

    content::SoundBank::GenerateAll();
    // A player who never opened the settings still steers by touch.
    Settings::StoreMissingDefaults();
    content::MusicPlayer::StartPersistent(e.Scenes());
    if (!LoadFirstScene(e, sceneName, err)) return 2;

    InputRecorder recorder;
    if (recording) recorder.Begin(o.seed, o.fps, sceneName, o.autoplay);
    FocusPause pause;
    long frame = 0;
    script.SetFocusHandler([&](bool focused) {
        pause.SetFocused(focused);
        if (recording) recorder.Focus(frame, focused);
    });

    const double step = 1.0 / o.fps;
    const double start = p.Time();
    double last = start;
    int shot = 0;
    bool fullscreen = p.IsFullscreen();
    for (; !e.QuitRequested(); ++frame) {
        if (!p.PumpEvents()) break;
        // Read before the frame: the frame ends by clearing this frame's key presses.
        const bool screenshot = Input::GetKeyDown(Key::F12);
        // In a replay the recorded focus changes pause and resume instead.
        if (p.FocusChanged() && !replaying) {
            pause.SetFocused(p.HasFocus());
            if (recording) recorder.Focus(frame, p.HasFocus());
        }
        if (replaying) script.Feed(static_cast<double>(frame) * step);
        if (recording) recorder.CaptureFrame(frame);
        double now = p.Time();
        float dt = fixedStep ? static_cast<float>(step) : static_cast<float>(now - last);
        last = now;
        e.Frame(dt);
        trace.WriteFrame(e.Scenes().ActiveScene(), Time::FrameCount(), Time::GameTime());
        if (screenshot) {
            // Never over a picture of an earlier session.
            std::string file;
            do file = "aeroduel-" + std::to_string(++shot) + ".png";
            while (std::filesystem::exists(file) && shot < 100000);
            if (p.SaveScreenshot(file)) Log::Info("Screenshot written to {0}", file);
        }
        // F11 is the platform's own (it toggles as the key goes down); the
        // choice is kept for the next run.
        if (p.IsFullscreen() != fullscreen) {
            fullscreen = p.IsFullscreen();
            Preferences::SetInt(FULLSCREEN_PREF, fullscreen ? 1 : 0);
        }
        p.SwapBuffers();
        if (fixedStep) {
            const double due = start + static_cast<double>(frame + 1) * step;
            const double wait = due - p.Time();
            if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    script.SetFocusHandler(nullptr);
    if (recording) {
        recorder.End(frame);
        if (!SaveRecording(recorder, o.recordFile, err)) return 2;
    }
    return 0;
}

} // namespace

int Run(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << UsageText();
        return 0;
    }
    RegisterAllTypes();
    RunnerOptions o = options;
    // A recorded session says how it was run: its seed, frame rate, scene
    // and whether the bot flew.
    InputScript script;
    if (!o.inputScript.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputScript, error)) {
            err << "aeroduel: " << error << "\n";
            return 2;
        }
        const InputScriptHeader& h = script.Header();
        if (h.seed) o.seed = *h.seed;
        if (h.fps) o.fps = *h.fps;
        if (h.autoplay && *h.autoplay) o.autoplay = true;
        if (o.scene.empty()) o.scene = h.scene;
    }
    MissionResults::Reset();
    if (o.autoplay) bot::InstallBotPilot();
    else bot::UninstallBotPilot();
    SoakCycle::Reset();
    SoakCycle::Enable(o.soak);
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
    // A screenshot asks for a run in simulated time, in a window too (with
    // SDL_VIDEODRIVER=offscreen, say): the desktop loop would never take it.
    // A trace or an input script in a window is a played or replayed session.
    const bool simulated = o.headless || o.offscreen || !o.screenshotFile.empty();
    int status = simulated ? RunSimulated(o, session, sceneName, script, out, err)
                           : RunDesktop(o, session, sceneName, script, err);
    // The next run in this process starts with the player flying.
    bot::UninstallBotPilot();
    SoakCycle::Enable(false);
    return status;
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
