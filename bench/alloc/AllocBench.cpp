// aeroduel_allocbench: counts heap allocations per frame in a running scene
// once it has warmed up (pools filled, buffers grown, shaders built). The
// game's target is zero. This executable replaces the global operator new,
// so every allocation of the game, the engine and the standard library is
// seen; the GL driver's own malloc calls are not (they are not ours).
//
//   aeroduel_allocbench --scene MissileTest [--warmup 5] [--frames 600]
//       [--headless] [--input SCRIPT] [--traces N]
//
// With --traces N the first N allocations after warm-up print a call stack
// (build with frame pointers or read it with addr2line), to find them.
// GCC cannot see that these replacements pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/InputScript.h"
#include "app/runner/Runner.h"
#include "app/runner/Setup.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
std::atomic<int> g_TracesLeft{0};
thread_local bool t_InTrace = false;

void Count(std::size_t n) {
    if (!g_Counting.load(std::memory_order_relaxed)) return;
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_TracesLeft.load(std::memory_order_relaxed) > 0 && !t_InTrace) {
        t_InTrace = true;
        if (g_TracesLeft.fetch_sub(1) > 0) {
            void* frames[24];
            int depth = backtrace(frames, 24);
            char head[64];
            int len = snprintf(head, sizeof head, "--- allocation of %zu bytes\n", n);
            if (len > 0) (void)!write(2, head, size_t(len));
            backtrace_symbols_fd(frames, depth, 2);
        }
        t_InTrace = false;
    }
}
} // namespace

void* operator new(std::size_t n) {
    Count(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void* operator new(std::size_t n, std::align_val_t a) {
    Count(n);
    size_t al = size_t(a) < sizeof(void*) ? sizeof(void*) : size_t(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    using namespace engine;
    std::string scene = "MissileTest", input;
    double warmup = 5;
    long frames = 600;
    int traces = 0;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        bool hasValue = i + 1 < argc;
        try {
            if (k == "--headless") headless = true;
            else if (k == "--scene" && hasValue) scene = argv[++i];
            else if (k == "--input" && hasValue) input = argv[++i];
            else if (k == "--warmup" && hasValue) warmup = std::stod(argv[++i]);
            else if (k == "--frames" && hasValue) frames = std::stol(argv[++i]);
            else if (k == "--traces" && hasValue) traces = std::stoi(argv[++i]);
            else {
                std::cerr << "aeroduel_allocbench: unknown option or missing value: " << k << "\n";
                return 2;
            }
        } catch (...) {
            std::cerr << "aeroduel_allocbench: option " << k << " needs a number\n";
            return 2;
        }
    }
    aeroduel::RunnerOptions o;
    o.headless = headless;
    o.offscreen = !headless;
    o.width = 1024;
    o.height = 768;
    aeroduel::RegisterAllTypes();
    Random::InitState(1);
    Input::Reset();
    aeroduel::InputScript script;
    std::string error;
    if (!input.empty() && !script.LoadFile(input, error)) {
        std::cerr << "aeroduel_allocbench: " << error << "\n";
        return 2;
    }
    aeroduel::Session session = aeroduel::CreateSession(o, std::cerr);
    if (!session.engine) return 2;
    Engine& e = *session.engine;
    aeroduel::RegisterScenes(e);
    if (e.Scenes().BuildIndexOf(scene) < 0) {
        std::cerr << "aeroduel_allocbench: unknown scene \"" << scene << "\"\n";
        return 2;
    }
    e.Scenes().LoadScene(scene);
    const float dt = 1.0f / 60.0f;
    long warmFrames = long(warmup * 60.0);
    long frame = 0;
    // Counted too, to show the counter sees the game's allocations at all.
    g_Allocations = 0;
    g_Counting = true;
    for (; frame < warmFrames; ++frame) {
        script.Feed(double(frame) / 60.0);
        e.Frame(dt);
        session.platform->SwapBuffers();
    }
    g_Counting = false;
    long warmupAllocations = g_Allocations.load();
    std::vector<long> perFrame;
    perFrame.reserve(size_t(frames));
    g_TracesLeft = traces;
    for (long i = 0; i < frames; ++i, ++frame) {
        script.Feed(double(frame) / 60.0);
        g_Allocations = 0;
        g_Counting = true;
        e.Frame(dt);
        session.platform->SwapBuffers();
        g_Counting = false;
        perFrame.push_back(g_Allocations.load());
    }
    long total = 0, worst = 0, framesWith = 0;
    for (long n : perFrame) {
        total += n;
        worst = std::max(worst, n);
        framesWith += n > 0;
    }
    nlohmann::json j;
    j["scene"] = scene;
    j["mode"] = headless ? "headless" : "offscreen";
    j["warmup_s"] = warmup;
    j["frames"] = frames;
    j["warmup_allocations"] = warmupAllocations;
    j["allocations"] = total;
    j["per_frame_max"] = worst;
    j["frames_with_allocations"] = framesWith;
    std::cout << j.dump() << std::endl;
    return 0;
}
