// Cost of raising and wiring the systems' events.
#include <benchmark/benchmark.h>

#include "engine/core/Event.h"

namespace {

struct Counter {
    int total = 0;
    void OnValue(int v) { total += v; }
};

// Adds the same object and method N times. The total is read after the loop so the handler's
// additions count as used, and items are N per iteration: 1000 iterations with 64 entries report
// 64000.
void BM_CallbackListInvoke(benchmark::State& state) {
    engine::CallbackList<int> list;
    Counter counter;
    for (int i = 0; i < state.range(0); ++i) list.Add(&counter, &Counter::OnValue);
    for (auto _ : state) list.Invoke(1);
    benchmark::DoNotOptimize(counter.total);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CallbackListInvoke)->Arg(1)->Arg(8)->Arg(64);

// The list stays empty, which leaves just the price of raising an event nobody listens to.
void BM_SafeEventWithoutSubscriber(benchmark::State& state) {
    engine::CallbackList<int, float> list;
    for (auto _ : state) engine::SafeEvent::Invoke(list, 1, 2.0f);
}
BENCHMARK(BM_SafeEventWithoutSubscriber);

// Each iteration pairs an Add with a Remove of the same subscriber, so the list does not grow with
// the iteration count. extra is a separate object from the N entries already there.
void BM_CallbackListAddRemove(benchmark::State& state) {
    engine::CallbackList<int> list;
    Counter counter;
    for (int i = 0; i < state.range(0); ++i) list.Add(&counter, &Counter::OnValue);
    Counter extra;
    for (auto _ : state) {
        list.Add(&extra, &Counter::OnValue);
        list.Remove(&extra, &Counter::OnValue);
    }
}
BENCHMARK(BM_CallbackListAddRemove)->Arg(0)->Arg(8);

} // namespace
