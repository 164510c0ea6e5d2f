// aeroduel_mission_allocbench: plays a scene headless (the bot flying, as
// `aeroduel --headless --autoplay` does) with every heap allocation counted,
// and reports how many happen per frame once the warm-up is over. One JSON
// line on stdout; with --where N, the N call stacks that allocated most in
// the measured frames go to stderr (symbols as the linker exported them:
// pipe through c++filt).
//
//   aeroduel_mission_allocbench [--scene F18] [--seconds 120] [--warmup 20] [--fps 60] [--where N]
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/Runner.h"
#include "app/runner/Setup.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "game/bot/RegisterBot.h"
#include "game/core/MissionResults.h"

extern "C" {
// These are glibc's own entry points, declared by hand so that the replacements below can forward
// to them. Calling the ordinary malloc from inside the replacement would come straight back to it
// and never end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// Counting is plain globals: the hooks must not allocate or lock.
bool g_Counting = false;
// Set after the warm-up and only when --where is above 0, because walking the stack at each
// allocation is far dearer than bumping a counter.
bool g_Where = false;
uint64_t g_Count = 0;
// backtrace may allocate and so re-enter Note on the same thread. The flag makes such a nested
// call count but not record a stack, which would otherwise recurse. It is per thread so that one
// thread's recording does not suppress another's.
thread_local bool t_InHook = false;

constexpr int DEPTH = 14;
// Has to stay a power of two, since Note wraps its slot index with a mask of SITES - 1.
constexpr size_t SITES = 8192;
// One distinct call stack in an open-addressed table. A count of 0 marks a free slot, and slots
// are not released again, so a probe may stop at the first free one.
struct Site {
    uint64_t hash = 0;
    uint64_t count = 0;
    int depth = 0;
    void* frames[DEPTH];
};
Site g_Sites[SITES];

// Called first by each allocating hook. It does nothing outside a measured frame, counts inside
// one, and with g_Where on also files the caller's stack in g_Sites.
void Note() {
    if (!g_Counting) return;
    ++g_Count;
    if (!g_Where || t_InHook) return;
    t_InHook = true;
    void* frames[DEPTH + 2];
    // Two more frames than are kept, so that after dropping the two innermost there is still room
    // for DEPTH callers and the copy below cannot exceed Site::frames.
    int n = backtrace(frames, DEPTH + 2);
    // Skip this function and the hook itself.
    int first = std::min(n, 2);
    // The key folds in the return addresses one after another, so it depends on their order as
    // well as their values. Stacks are told apart by this key alone.
    uint64_t h = 1469598103934665603ull;
    for (int i = first; i < n; ++i) h = (h ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
    // Linear probing: a slot held by another key moves the search on, wrapping from 8191 to 0. If
    // the table is full the loop ends with nothing recorded, though the allocation is already in
    // g_Count.
    for (size_t k = 0; k < SITES; ++k) {
        Site& s = g_Sites[(h + k) & (SITES - 1)];
        if (s.count && s.hash != h) continue;
        if (!s.count) {
            s.hash = h;
            s.depth = n - first;
            std::memcpy(s.frames, frames + first, sizeof(void*) * static_cast<size_t>(s.depth));
        }
        ++s.count;
        break;
    }
    t_InHook = false;
}

} // namespace

extern "C" {
// Definitions in the program take the place of the C library's at link and load time, so
// allocations made by the engine and by shared libraries, operator new included, arrive here.
void* malloc(size_t n) {
    Note();
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
    Note();
    return __libc_calloc(a, b);
}
// Counts as one allocation whether the block grows in place or moves.
void* realloc(void* p, size_t n) {
    Note();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t a, size_t n) {
    Note();
    return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
    Note();
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
    Note();
    *out = __libc_memalign(a, n);
    return *out ? 0 : 12; // ENOMEM
}
}

namespace {

struct Args {
    std::string scene = "F18";
    double seconds = 120, warmup = 20;
    int fps = 60;
    int where = 0;
};

// Fills a over its defaults. Each option takes a value, so a last word with nothing after it is
// refused before its name is even looked at.
bool Parse(int argc, char** argv, Args& a, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (i + 1 >= argc) {
            error = "option " + k + " needs a value";
            return false;
        }
        std::string v = argv[++i];
        // stod and stoi throw both for text that is no number and for one out of range; either way
        // the message names the option and the value.
        try {
            if (k == "--scene") a.scene = v;
            else if (k == "--seconds") a.seconds = std::stod(v);
            else if (k == "--warmup") a.warmup = std::stod(v);
            else if (k == "--fps") a.fps = std::stoi(v);
            else if (k == "--where") a.where = std::stoi(v);
            else {
                error = "unknown option \"" + k + "\"";
                return false;
            }
        } catch (...) {
            error = "option " + k + " needs a number, got \"" + v + "\"";
            return false;
        }
    }
    // The negated form also refuses a NaN given for --seconds, because any comparison with NaN is
    // false. The limit on --fps keeps the division that makes dt valid.
    if (!(a.seconds > 0) || a.warmup < 0 || a.fps < 1 || a.where < 0) {
        error = "--seconds must be > 0, --warmup >= 0, --fps >= 1 and --where >= 0";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace engine;
    Args a;
    std::string error;
    if (!Parse(argc, argv, a, error)) {
        std::cerr << "aeroduel_mission_allocbench: " << error << "\n";
        return 2;
    }
    {
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder before anything is counted
    }
    aeroduel::RunnerOptions o;
    o.headless = true;
    o.scene = a.scene;
    o.fps = a.fps;
    o.autoplay = true;
    aeroduel::RegisterAllTypes();
    MissionResults::Reset();
    bot::InstallBotPilot();
    Random::InitState(o.seed);
    Input::Reset();
    aeroduel::Session session = aeroduel::CreateSession(o, std::cerr);
    if (!session.engine) return 2;
    Engine& e = *session.engine;
    aeroduel::RegisterScenes(e);
    // The name is looked up before loading, so a misspelt scene ends with status 2 instead of a
    // run that measures nothing.
    if (e.Scenes().BuildIndexOf(a.scene) < 0) {
        std::cerr << "aeroduel_mission_allocbench: unknown scene \"" << a.scene << "\"\n";
        return 2;
    }
    e.Scenes().LoadScene(a.scene);
    const float dt = 1.0f / static_cast<float>(a.fps);
    // Time is simulated, so the lengths become frame counts: with the defaults, 20 s at 60 fps is
    // 1200 warm-up frames and 120 s is 7200 measured ones.
    const long warmFrames = std::lround(a.warmup * a.fps), frames = std::lround(a.seconds * a.fps);
    std::vector<uint64_t> perFrame;
    // Room for every sample up front keeps push_back from touching the heap between measured
    // frames.
    perFrame.reserve(static_cast<size_t>(frames));
    for (long f = 0; f < warmFrames && !e.QuitRequested(); ++f) e.Frame(dt);
    g_Where = a.where > 0;
    for (long f = 0; f < frames && !e.QuitRequested(); ++f) {
        // Counting is on only around Frame, so the bookkeeping of this loop stays out of the
        // figures. The stacks in g_Sites, unlike g_Count, add up over the whole run.
        g_Count = 0;
        g_Counting = true;
        e.Frame(dt);
        g_Counting = false;
        perFrame.push_back(g_Count);
    }
    g_Where = false;

    uint64_t total = 0, worst = 0, framesWith = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < perFrame.size(); ++i) {
        total += perFrame[i];
        framesWith += perFrame[i] != 0;
        // The strict comparison keeps the earliest of equally bad frames; if nothing allocated,
        // index and count both stay 0.
        if (perFrame[i] > worst) {
            worst = perFrame[i];
            worstAt = i;
        }
    }
    nlohmann::json j;
    j["scene"] = a.scene;
    j["warmup_s"] = a.warmup;
    j["frames"] = perFrame.size();
    j["allocations"] = total;
    // Rounded to three decimals: 25 allocations in 7200 frames give 3.47, rounded to 3, reported
    // as 0.003.
    j["per_frame"] = perFrame.empty() ? 0.0 : std::round(1000.0 * double(total) / double(perFrame.size())) / 1000.0;
    j["frames_with_allocations"] = framesWith;
    j["worst_frame"] = {{"index", worstAt}, {"allocations", worst}};
    j["result"] = MissionResults::ResultName(MissionResults::GetResult());
    std::cout << j.dump() << std::endl;

    if (a.where > 0) {
        std::vector<const Site*> sites;
        for (const Site& s : g_Sites)
            if (s.count) sites.push_back(&s);
        std::sort(sites.begin(), sites.end(), [](const Site* x, const Site* y) { return x->count > y->count; });
        for (size_t i = 0; i < sites.size() && i < static_cast<size_t>(a.where); ++i) {
            std::fprintf(stderr, "--- %llu allocations\n", static_cast<unsigned long long>(sites[i]->count));
            // The names come back as one malloc'ed block holding both the pointers and the text,
            // so a single free releases it. It may be null, hence the test in the loop.
            char** names = backtrace_symbols(sites[i]->frames, sites[i]->depth);
            for (int k = 0; names && k < sites[i]->depth; ++k) std::fprintf(stderr, "    %s\n", names[k]);
            std::free(names);
        }
    }
    bot::UninstallBotPilot();
    return 0;
}
