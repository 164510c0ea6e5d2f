// aeroduel_framebench: plays a scene in a real window (or offscreen) for a
// fixed time and reports what a player would feel: median fps, the 95th
// percentile and worst frame times, draw calls, CPU time per frame (all
// threads, so the software rasteriser's workers count), start-up and scene
// load times and peak resident memory. One JSON line on stdout.
//
//   aeroduel_framebench --scene MissileTest --seconds 20 [--warmup 3]
//       [--quality Low|Medium|High|Ultra|N] [--offscreen] [--input SCRIPT]
//       [--width 1024 --height 768] [--start-ns NS] [--frames-out FILE]
//       [--screenshot FILE]   (the last frame, as a PNG)
//       [--without sky-after-opaque|front-to-back|distance-culling]...
//       [--set renderScale=0.5|vertexLighting=0|particleBudget=N|
//              particleMaxScreenSize=F|drawDistance=M|terrainPixelError=F|shadows=0|
//              smoothUpscale=1|msaaSamples=N (with --quality)]...
// --without and --set switch one saving off (or change one setting of the
// level played) to weigh what it is worth.
//
// --start-ns is the launch time (CLOCK_REALTIME, `date +%s%N`) so that the
// start-up figure includes the dynamic loader and the GL driver.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/InputScript.h"
#include "app/runner/Runner.h"
#include "app/runner/Setup.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTuning.h"
#include "engine/render/Renderer.h"

namespace {

// Wall-clock time, because it has to be compared with a --start-ns taken by another process. A
// double near today's value steps by 256 ns, far finer than the tenths of a millisecond reported.
double NowRealtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// A running total since the process began; callers subtract two readings to get the cost of a
// stretch.
double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// Nearest rank, without interpolation, so the result is a value that really occurred. Five samples
// at 0.5 give ceil(2.5) - 1 = 2, the middle one; four give index 1, the lower of the middle two.
// The vector is taken by value because sorting the caller's would lose the frame order that the
// worst-frame index and --frames-out rely on.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The clamp covers p = 0, where the formula gives -1.
    size_t i = size_t(std::clamp(std::ceil(p * double(v.size())) - 1.0, 0.0, double(v.size() - 1)));
    return v[i];
}

struct Args {
    std::string scene = "MissileTest";
    double seconds = 20, warmup = 3;
    std::string quality; // empty: the device's default
    bool offscreen = false;
    std::string input, framesOut, screenshot;
    std::vector<std::string> without, sets;
    int width = 1024, height = 768;
    // 0 means not given; main then counts start-up from its own first reading.
    double startNs = 0;
};

bool Parse(int argc, char** argv, Args& a, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Takes the following word as the value and steps i past it, or sets the error when there
        // is none.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + k + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try {
            // --offscreen must be tested first, being the one option without a value. The next
            // branch then fetches v for all the others: when that succeeds its condition is false
            // and the chain goes on to match the name.
            if (k == "--offscreen") a.offscreen = true;
            else if (!next(v)) return false;
            else if (k == "--scene") a.scene = v;
            else if (k == "--seconds") a.seconds = std::stod(v);
            else if (k == "--warmup") a.warmup = std::stod(v);
            else if (k == "--quality") a.quality = v;
            else if (k == "--input") a.input = v;
            else if (k == "--frames-out") a.framesOut = v;
            else if (k == "--screenshot") a.screenshot = v;
            else if (k == "--without") a.without.push_back(v);
            else if (k == "--set") a.sets.push_back(v);
            else if (k == "--width") a.width = std::stoi(v);
            else if (k == "--height") a.height = std::stoi(v);
            else if (k == "--start-ns") a.startNs = std::stod(v);
            else {
                error = "unknown option \"" + k + "\"";
                return false;
            }
        } catch (...) {
            error = "option " + k + " needs a number, got \"" + v + "\"";
            return false;
        }
    }
    // Negated so that a NaN for --seconds is refused as well.
    if (!(a.seconds > 0) || a.warmup < 0 || a.width < 16 || a.height < 16) {
        error = "--seconds must be > 0, --warmup >= 0 and the size at least 16x16";
        return false;
    }
    return true;
}

// Applies --without to the global render tuning and --set to the active quality level, stopping at
// the first bad entry. Changes made before that entry remain, which does not matter here because
// main then exits.
bool ApplyTweaks(const Args& a, std::string& error) {
    using namespace engine;
    for (const std::string& w : a.without) {
        RenderTuning& t = RenderTuning::Get();
        if (w == "sky-after-opaque") t.skyAfterOpaque = false;
        else if (w == "front-to-back") t.opaqueFrontToBack = false;
        else if (w == "distance-culling") t.distanceCulling = false;
        else {
            error = "--without: unknown saving \"" + w + "\"";
            return false;
        }
    }
    // Edits whichever level is active at this moment, so main calls this after the scene has
    // loaded and after a forced level has been put back.
    QualityLevel& q = QualitySettings::Edit(QualitySettings::GetQualityLevel());
    for (const std::string& s : a.sets) {
        // Without an equals sign the whole string becomes the name and the throw below joins the
        // path for bad numbers, giving both cases one message.
        size_t eq = s.find('=');
        std::string k = s.substr(0, eq);
        double v = 0;
        try {
            if (eq == std::string::npos) throw 0;
            v = std::stod(s.substr(eq + 1));
        } catch (...) {
            error = "--set needs NAME=NUMBER, got \"" + s + "\"";
            return false;
        }
        // All values arrive as doubles: switches treat anything but 0 as on, and whole-number
        // settings drop the fraction, so 99.9 becomes 99.
        if (k == "renderScale") q.renderScale = float(v);
        else if (k == "vertexLighting") q.vertexLighting = v != 0;
        else if (k == "particleBudget") q.particleBudget = int(v);
        else if (k == "particleMaxScreenSize") q.particleMaxScreenSize = float(v);
        else if (k == "drawDistance") q.drawDistance = float(v);
        else if (k == "terrainPixelError") q.terrainPixelError = float(v);
        else if (k == "shadows") q.shadows = v != 0;
        else if (k == "smoothUpscale") q.smoothUpscale = v != 0;
        else if (k == "msaaSamples") q.msaaSamples = int(v);
        else {
            error = "--set: unknown setting \"" + k + "\"";
            return false;
        }
    }
    return true;
}

// Turns a --quality value into a level index, or -1 if it matches nothing. Names are tried before
// numbers.
int QualityIndex(const std::string& q) {
    const auto& names = engine::QualitySettings::Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == q) return int(i);
    try {
        size_t used = 0;
        int n = std::stoi(q, &used);
        // used must reach the end of the text, which refuses something like "2x" that stoi alone
        // would read as 2.
        if (used == q.size() && n >= 0 && n < engine::QualitySettings::LevelCount()) return n;
    } catch (...) {
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace engine;
    // Read before anything else, since without --start-ns this stands for the launch time.
    double launchNs = NowRealtimeNs();
    Args a;
    std::string error;
    if (!Parse(argc, argv, a, error)) {
        std::cerr << "aeroduel_framebench: " << error << "\n";
        return 2;
    }
    if (a.startNs > 0) launchNs = a.startNs;

    aeroduel::RunnerOptions o;
    o.offscreen = a.offscreen;
    o.width = a.width;
    o.height = a.height;
    o.scene = a.scene;
    aeroduel::RegisterAllTypes();
    // A fixed seed starts the engine's random sequence from the same point in each run, so that
    // runs can be compared.
    Random::InitState(1);
    Input::Reset();
    aeroduel::InputScript script;
    if (!a.input.empty() && !script.LoadFile(a.input, error)) {
        std::cerr << "aeroduel_framebench: " << error << "\n";
        return 2;
    }
    // Stays -1 when no --quality was given, and the later steps that depend on a forced level test
    // for that.
    int forced = -1;
    if (!a.quality.empty()) {
        forced = QualityIndex(a.quality);
        if (forced < 0) {
            std::cerr << "aeroduel_framebench: unknown quality level \"" << a.quality << "\"\n";
            return 2;
        }
        QualitySettings::SetQualityLevel(forced);
    }
    double mainNs = NowRealtimeNs();
    // A forced level's multisampling is a property of the window: its
    // --set msaaSamples must be in place before the window opens.
    if (forced >= 0) {
        // rfind with position 0 is a prefix test, and the prefix is 12 characters long, so
        // substr(12) is the number. ApplyTweaks goes through the same entry again later.
        for (const std::string& s : a.sets)
            if (s.rfind("msaaSamples=", 0) == 0) {
                try {
                    QualitySettings::Edit(forced).msaaSamples = std::stoi(s.substr(12));
                } catch (...) {
                    std::cerr << "aeroduel_framebench: --set needs NAME=NUMBER, got \"" << s << "\"\n";
                    return 2;
                }
            }
    }
    aeroduel::Session session = aeroduel::CreateSession(o, std::cerr);
    if (!session.engine) return 2;
    double sessionNs = NowRealtimeNs();
    Engine& e = *session.engine;
    Platform& p = *session.platform;
    if (!p.HasGraphics()) {
        std::cerr << "aeroduel_framebench: no GL context; nothing to measure\n";
        return 2;
    }
    // With vsync on, frame times would be held to the display's refresh instead of showing the
    // cost of the work.
    p.SetVsync(false);
    aeroduel::RegisterScenes(e);
    if (e.Scenes().BuildIndexOf(a.scene) < 0) {
        std::cerr << "aeroduel_framebench: unknown scene \"" << a.scene << "\"\n";
        return 2;
    }
    // The scene's own set-up may pick a level; a level asked for wins.
    double loadStart = NowRealtimeNs();
    e.Scenes().LoadScene(a.scene);
    double loadedNs = NowRealtimeNs();
    if (forced >= 0) QualitySettings::SetQualityLevel(forced);
    // Settings given with --set change the level now played (the device's
    // when none was forced); multisampling only takes effect through --quality,
    // since the window is already open.
    if (!ApplyTweaks(a, error)) {
        std::cerr << "aeroduel_framebench: " << error << "\n";
        return 2;
    }
    Renderer* renderer = e.GetModule<Renderer>();

    // One entry per recorded frame in each, so equal indexes belong to the same loop pass. The
    // four renderer figures stay empty if there is no renderer, which is why their later uses
    // check for it.
    std::vector<double> frameMs, cpuMs, drawCalls, triangles, frameLoopMs, uiDrawCalls, particles;
    double firstFrameMs = 0, loadMs = 0, firstFrameNs = 0;
    auto clock = [] { return std::chrono::steady_clock::now(); };
    auto last = clock();
    auto runStart = last;
    double lastCpu = ProcessCpuMs();
    long frame = 0;
    // Each pass pumps events, feeds the script, runs and presents a frame, then records it. It
    // ends when the window or the engine asks to quit, or when the time is up.
    for (;;) {
        if (!p.PumpEvents() || e.QuitRequested()) break;
        auto now = clock();
        // Taken at the top of the pass and used for the script, the warm-up and the end test
        // alike, so all three agree within a frame.
        double sinceStart = std::chrono::duration<double>(now - runStart).count();
        script.Feed(sinceStart);
        // The first frame has no predecessor and gets a nominal sixtieth of a second. Later ones
        // get the real time between the tops of two passes, presenting included.
        float dt = frame == 0 ? 1.0f / 60.0f : float(std::chrono::duration<double>(now - last).count());
        last = now;
        auto f0 = clock();
        e.Frame(dt);
        double loopMs = std::chrono::duration<double, std::milli>(clock() - f0).count();
        p.SwapBuffers();
        // The clocks restart once the first frame has been presented. Its shader builds and
        // uploads thus go to the start-up figures and do not swell the second frame's dt or use up
        // the warm-up.
        if (frame == 0) {
            double t = NowRealtimeNs();
            firstFrameNs = t;
            firstFrameMs = (t - launchNs) * 1e-6;
            loadMs = (t - loadStart) * 1e-6;
            runStart = clock();
            last = runStart;
        }
        ++frame;
        // frame has already been incremented, so this leaves out the first frame even with
        // --warmup 0.
        if (frame > 1 && sinceStart >= a.warmup) {
            // The difference reaches back to the end of the previous pass and so covers events,
            // script, frame and swap, on all threads.
            double cpu = ProcessCpuMs();
            frameMs.push_back(double(dt) * 1000.0);
            cpuMs.push_back(cpu - lastCpu);
            frameLoopMs.push_back(loopMs);
            if (renderer) {
                drawCalls.push_back(renderer->Stats().drawCalls);
                triangles.push_back(renderer->Stats().triangles);
                uiDrawCalls.push_back(renderer->Stats().uiDrawCalls);
                particles.push_back(renderer->Stats().particles);
            }
        }
        // Read afresh rather than reusing cpu, so that storing the samples is not charged to the
        // next frame.
        lastCpu = ProcessCpuMs();
        // Checked after recording, so the frame that crosses the limit is still kept. With the
        // defaults that is the first to begin 23 s or more after the restart.
        if (sinceStart >= a.warmup + a.seconds) break;
    }
    if (!a.screenshot.empty() && !p.SaveScreenshot(a.screenshot))
        std::cerr << "aeroduel_framebench: the screenshot could not be written to " << a.screenshot << "\n";
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // The first of equal maxima; 0 when nothing was recorded, which the lookups below guard
    // against.
    size_t worst = frameMs.empty() ? 0 : size_t(std::max_element(frameMs.begin(), frameMs.end()) - frameMs.begin());
    double medianMs = Percentile(frameMs, 0.5);
    nlohmann::json j;
    j["program"] = "aeroduel";
    j["scene"] = a.scene;
    j["quality"] = QualitySettings::Current().name;
    if (!a.without.empty() || !a.sets.empty()) {
        nlohmann::json changes = nlohmann::json::array();
        for (const auto& w : a.without) changes.push_back("without " + w);
        for (const auto& s : a.sets) changes.push_back(s);
        j["changes"] = changes;
    }
    j["size"] = std::to_string(p.Width()) + "x" + std::to_string(p.Height());
    j["frames"] = frameMs.size();
    // One decimal: a median of 16.7 ms gives 598.8, rounded to 599 and reported as 59.9.
    j["median_fps"] = medianMs > 0 ? std::round(10000.0 / medianMs) / 10.0 : 0.0;
    j["p95_ms"] = std::round(Percentile(frameMs, 0.95) * 100) / 100;
    j["max_ms"] = frameMs.empty() ? 0.0 : std::round(frameMs[worst] * 100) / 100;
    j["frames_over_33ms"] = std::count_if(frameMs.begin(), frameMs.end(), [](double v) { return v > 33.0; });
    j["cpu_ms_per_frame"] = std::round(Percentile(cpuMs, 0.5) * 100) / 100;
    j["frame_loop_ms"] = std::round(Percentile(frameLoopMs, 0.5) * 100) / 100;
    // Medians like the times, so a few unusual frames do not shift them, and each is a count that
    // some frame really had.
    j["draw_calls"] = Percentile(drawCalls, 0.5);
    j["triangles"] = Percentile(triangles, 0.5);
    j["ui_draw_calls"] = Percentile(uiDrawCalls, 0.5);
    j["particles"] = Percentile(particles, 0.5);
    j["worst_frame"] = {{"index", worst},
                        {"frame_loop_ms", frameLoopMs.empty() ? 0.0 : std::round(frameLoopMs[worst] * 100) / 100},
                        {"draw_calls", drawCalls.empty() ? 0.0 : drawCalls[worst]}};
    j["first_frame_ms"] = std::round(firstFrameMs * 10) / 10;
    // Runs from the start of LoadScene to the end of the first presented frame, whereas the scene
    // entry of startup_ms stops when LoadScene returns.
    j["scene_load_ms"] = std::round(loadMs * 10) / 10;
    // Where the start-up goes: to main (loader, driver libraries), the window
    // and GL context, building the scene, the first frame (shaders, uploads).
    j["startup_ms"] = {{"to_main", std::round((mainNs - launchNs) * 1e-5) / 10},
                       {"window", std::round((sessionNs - mainNs) * 1e-5) / 10},
                       {"scene", std::round((loadedNs - loadStart) * 1e-5) / 10},
                       {"first_frame", std::round((firstFrameNs - loadedNs) * 1e-5) / 10}};
    // Linux gives ru_maxrss in KiB, so dividing by 102.4 yields tenths of a MiB: 512000 becomes
    // 5000 and is reported as 500.
    j["peak_rss_mb"] = std::round(double(ru.ru_maxrss) / 102.4) / 10;
    std::cout << j.dump() << std::endl;
    // One line per recorded frame, in playing order: frame time, loop time and draw calls, with 0
    // for the last if there was no renderer.
    if (!a.framesOut.empty()) {
        std::ofstream f(a.framesOut);
        for (size_t i = 0; i < frameMs.size(); ++i)
            f << frameMs[i] << " " << frameLoopMs[i] << " " << (i < drawCalls.size() ? drawCalls[i] : 0) << "\n";
    }
    return 0;
}
