/*
 * Fills clips through chained calls and works out their playing length and time-ordered events
 * from the stored data at each request, without caching, so later additions count the next time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float MIN_LENGTH = 1.0e-4f;
}

AnimationClip& AnimationClip::AddCurve(std::string path, std::string property, Curve curve) {
    curves.push_back({std::move(path), std::move(property), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, int32_t intParameter) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.intParameter = intParameter;
    events.push_back(std::move(e));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(const AnimationEvent& e) {
    events.push_back(e);
    return *this;
}

float AnimationClip::Length() const {
    // A set length wins even if keys or events lie beyond it. Otherwise a last key at 1.0 and an
    // event at 1.5 give 1.5, and an empty clip gives 0.0001.
    if (length > 0.0f) return std::max(length, MIN_LENGTH);
    float last = 0.0f;
    for (const AnimationCurveBinding& b : curves)
        if (!b.curve.Keys().empty()) last = std::max(last, b.curve.Keys().back().time);
    for (const AnimationEvent& e : events) last = std::max(last, e.time);
    return std::max(last, MIN_LENGTH);
}

std::vector<AnimationEvent> AnimationClip::SortedEvents() const {
    std::vector<AnimationEvent> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return sorted;
}

} // namespace engine
