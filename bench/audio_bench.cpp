// Sound synthesis at start-up and the per-frame cost of the sound mix.

#include <benchmark/benchmark.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "game/content/sounds/SoundBank.h"
#include "tests/support/TestWorld.h"

namespace {

// Every clip of the bank, as start-up makes them.
void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& e : content::SoundBank::Entries())
            benchmark::DoNotOptimize(content::SoundBank::Synthesize(e.name));
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

// One frame of the mix with N moving 3D looping sources on the null backend.
void BM_AudioFrame(benchmark::State& state) {
    testing_support::TestWorld w;
    w.Engine().AddModule(engine::AudioModule::Create(true));
    w.Create("Listener")->AddComponent<engine::AudioListener>();
    auto clip = engine::AudioClip::Create("c", std::vector<float>(22050, 0.0f), 1, 22050);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        engine::AudioSource* s = w.Create("S")->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1.0f;
        s->Play();
        sources.push_back(s);
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        for (auto* s : sources) s->GetTransform()->SetPosition({x, 0, 100});
        w.Step(1);
    }
}
BENCHMARK(BM_AudioFrame)->Arg(16)->Arg(128);

} // namespace
