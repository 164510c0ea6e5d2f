/*
 * Turns a fixed table of generators into shared audio clips that are looked up by name.
 * EnsureGenerated makes the eager clips together under a once_flag, while GetLazy makes a
 * non-eager one under a mutex when it is first asked for. Get chooses between the two by the
 * recipe's eager flag, and both go through Synthesize, which checks the name and sample rate and
 * derives the noise seed. RegisterAssets routes "sound:" requests into Get, so loading such an
 * asset can start the synthesis.
 */
#include "game/content/sounds/SoundBank.h"

#include <chrono>
#include <map>
#include <mutex>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "game/content/sounds/SynthClips.h"

namespace content {

namespace {

using Generator = std::vector<float> (*)(int, uint32_t);

struct Recipe {
    SoundBank::Entry entry;
    Generator make;
    uint32_t salt;      // each clip draws its own noise
    bool eager = true;  // made with the shared set; else on first use (the music takes long to make)
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {{"JetEngine", true}, &synth::JetEngine, 1},
        {{"GunBurst", true}, &synth::GunBurst, 2},
        {{"MissileLaunch", false}, &synth::MissileLaunch, 3},
        {{"MissileMotor", true}, &synth::MissileMotor, 4},
        {{"Explosion", false}, &synth::Explosion, 5},
        {{"Hit", false}, &synth::Hit, 6},
        {{"MissileWarning", false}, &synth::MissileWarning, 7},
        {{"LockTone", true}, &synth::LockTone, 8},
        {{"SeekingTone", true}, &synth::SeekingTone, 9},
        {{"TypeClick", false}, &synth::TypeClick, 10},
        {{"MenuClick", false}, &synth::MenuClick, 11},
        {{"Rain", true}, &synth::Rain, 12},
        {{"Wind", true}, &synth::Wind, 13},
        {{"SwitchCue", false}, &synth::SwitchCue, 14},
        {{"Notify", false}, &synth::Notify, 15},
        {{"MusicLoop", true}, &synth::MusicLoop, 16, false},
    };
    return recipes;
}

// The result points into the static table, which does not change once built, so it stays valid for
// later use. Names match exactly, including case.
const Recipe* FindRecipe(const std::string& name) {
    for (const Recipe& r : Recipes())
        if (name == r.entry.name) return &r;
    return nullptr;
}

struct Bank {
    std::once_flag once;
    std::mutex lazyMutex; // guards lazyClips, the clips made on first use
    std::map<std::string, std::shared_ptr<engine::AudioClip>> lazyClips;
    // Filled inside the call_once and not changed afterwards, which is why Get can read it without
    // a lock. Adding a clip anywhere else would break that.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    double seconds = 0.0;
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}

// Makes the shared set once; returns the seconds it took this call (0 after the first).
double EnsureGenerated() {
    Bank& b = TheBank();
    double took = 0.0;
    // The lambda calls Synthesize rather than Get, because Get would enter this same once_flag
    // again and deadlock. Threads that arrive meanwhile wait here and then return 0, since took is
    // local to each call.
    std::call_once(b.once, [&] {
        auto start = std::chrono::steady_clock::now();
        for (const Recipe& r : Recipes())
            if (r.eager) b.clips[r.entry.name] = SoundBank::Synthesize(r.entry.name);
        took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        b.seconds = took;
        engine::Log::Info("Synthesised {0} sound clips in {1} ms", b.clips.size(), int(took * 1000.0 + 0.5));
    });
    return took;
}

} // namespace

const std::vector<SoundBank::Entry>& SoundBank::Entries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        for (const Recipe& r : Recipes()) e.push_back(r.entry);
        return e;
    }();
    return entries;
}

std::shared_ptr<engine::AudioClip> SoundBank::Synthesize(const std::string& name, unsigned seed, int sampleRate) {
    const Recipe* r = FindRecipe(name);
    if (!r) {
        engine::Log::Error("No synthesised sound named \"{0}\"", name);
        return nullptr;
    }
    if (sampleRate < 8000 || sampleRate > 96000) {
        engine::Log::Error("Sound \"{0}\": sample rate {1} outside 8000..96000", name, sampleRate);
        return nullptr;
    }
    // The unsigned product wraps modulo 2^32, and the salt then separates clips made from one
    // seed: with seed 0, JetEngine gets 1 and Rain gets 12. Changing a salt changes the noise in
    // that clip.
    return engine::AudioClip::Create(name, r->make(sampleRate, seed * 2654435761u + r->salt), 1, sampleRate);
}

namespace {
// A clip made on first use; `took` gets the seconds spent making it now.
std::shared_ptr<engine::AudioClip> GetLazy(const std::string& name, double& took) {
    Bank& b = TheBank();
    // Held through the synthesis, so a second thread asking for the same clip waits and shares the
    // result. On a cache hit took is left untouched, so callers must set it to 0 first.
    std::lock_guard<std::mutex> lock(b.lazyMutex);
    auto it = b.lazyClips.find(name);
    if (it != b.lazyClips.end()) return it->second;
    auto start = std::chrono::steady_clock::now();
    auto clip = SoundBank::Synthesize(name);
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine::Log::Info("Synthesised {0} in {1} ms", name, int(took * 1000.0 + 0.5));
    b.lazyClips[name] = clip;
    return clip;
}
} // namespace

std::shared_ptr<engine::AudioClip> SoundBank::Get(const std::string& name) {
    // Runs whatever the name is, so a first request for MusicLoop also pays for the 15 eager
    // clips.
    EnsureGenerated();
    Bank& b = TheBank();
    if (const Recipe* r = FindRecipe(name); r && !r->eager) {
        double took = 0.0;
        return GetLazy(name, took);
    }
    auto it = b.clips.find(name);
    if (it == b.clips.end()) {
        engine::Log::Error("No synthesised sound named \"{0}\"", name);
        return nullptr;
    }
    return it->second;
}

bool SoundBank::IsLoop(const std::string& name) {
    const Recipe* r = FindRecipe(name);
    return r && r->entry.loop;
}

double SoundBank::GenerateAll() {
    double took = EnsureGenerated();
    for (const Recipe& r : Recipes()) {
        if (r.eager) continue;
        double t = 0.0;
        GetLazy(r.entry.name, t);
        took += t;
    }
    return took;
}

void SoundBank::RegisterAssets() {
    // The mix's output groups, so scene files can name them.
    for (const char* group : {"Master", "Music", "SFX", "UI"})
        engine::AssetRegistry::Register(std::string("AudioMixer/") + group, engine::AudioMixerGroup::Find(group));
    // The name is checked before Get, so an unknown one neither starts the synthesis nor logs an
    // error here.
    engine::AssetRegistry::RegisterAssetFactory("sound:", [](const std::string& name) -> engine::AssetPtr {
        if (!FindRecipe(name)) return nullptr; // the registry reports the missing asset
        return Get(name);
    });
}

} // namespace content
