/*
 * Gives the particle settings records their named fields and evaluates their colours. Each Fields
 * method passes its members to the visitor, and nested records such as curves, gradients and
 * bursts have Fields methods of their own. MinMaxGradient picks a random colour per call, while
 * ParticleGradient is a pure function of time that finds the keys around it with Bracket and
 * blends them with Fraction.
 */
#include "engine/render/ParticleModules.h"

#include "engine/render/Material.h"

namespace engine {

// All values are visited whatever the mode, so the ones the current mode ignores are exposed too.
void MinMaxCurve::Fields(FieldVisitor& v) {
    Field(v, "mode", mode);
    Field(v, "constant", constant);
    Field(v, "constantMin", constantMin);
    Field(v, "constantMax", constantMax);
}

Color MinMaxGradient::Evaluate(Rng& rng) const {
    if (mode == ParticleSystemGradientMode::Color) return color;
    // One random number drives all four channels, so the result lies on the straight line between
    // the two colours. With t = 0.5 it is their midpoint; separate draws per channel could give
    // hues found in neither. The single-colour mode returns earlier and leaves the random sequence
    // untouched.
    const float t = rng.Value();
    return {colorMin.r + (colorMax.r - colorMin.r) * t, colorMin.g + (colorMax.g - colorMin.g) * t,
            colorMin.b + (colorMax.b - colorMin.b) * t, colorMin.a + (colorMax.a - colorMin.a) * t};
}

void MinMaxGradient::Fields(FieldVisitor& v) {
    Field(v, "mode", mode);
    Field(v, "color", color);
    Field(v, "colorMin", colorMin);
    Field(v, "colorMax", colorMax);
}

void GradientColorKey::Fields(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "time", time);
}

void GradientAlphaKey::Fields(FieldVisitor& v) {
    Field(v, "alpha", alpha);
    Field(v, "time", time);
}

namespace {
// Index pair around t in keys of any order (no sorting needed for the few
// keys a gradient has): the latest key at or before t and the earliest after.
template <class K>
void Bracket(const std::vector<K>& keys, float t, int& lo, int& hi) {
    // An index of -1 means no key on that side. If several keys share a time at or before t, the
    // one latest in the list wins, which allows hard steps: with times 0, 0.5, 0.5, 1 and t = 0.5
    // the pair is 2 and 3, and just below 0.5 it is 0 and 1.
    lo = hi = -1;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (keys[i].time <= t) {
            if (lo < 0 || keys[i].time >= keys[lo].time) lo = i;
        } else if (hi < 0 || keys[i].time < keys[hi].time) {
            hi = i;
        }
    }
}
// Returns 0 when both times are equal, which covers the case where one key serves as both ends and
// avoids dividing by zero. For t = 0.25 between 0 and 0.5 it gives 0.5.
float Fraction(float t, float a, float b) { return b > a ? (t - a) / (b - a) : 0.0f; }
} // namespace

Color ParticleGradient::Evaluate(float t) const {
    // Colour and alpha keys are bracketed separately, so their times need not match. A missing
    // list leaves its channels at white's values.
    Color out = Color::White();
    int lo, hi;
    if (!colorKeys.empty()) {
        Bracket(colorKeys, t, lo, hi);
        // Before the first key or after the last one, the found key stands in for both ends and
        // its value holds. The list is not empty here, so at least one side was found.
        if (lo < 0) lo = hi;
        if (hi < 0) hi = lo;
        const Color& a = colorKeys[lo].color;
        const Color& b = colorKeys[hi].color;
        const float f = Fraction(t, colorKeys[lo].time, colorKeys[hi].time);
        out.r = a.r + (b.r - a.r) * f;
        out.g = a.g + (b.g - a.g) * f;
        out.b = a.b + (b.b - a.b) * f;
    }
    if (!alphaKeys.empty()) {
        Bracket(alphaKeys, t, lo, hi);
        if (lo < 0) lo = hi;
        if (hi < 0) hi = lo;
        const float f = Fraction(t, alphaKeys[lo].time, alphaKeys[hi].time);
        out.a = alphaKeys[lo].alpha + (alphaKeys[hi].alpha - alphaKeys[lo].alpha) * f;
    }
    return out;
}

void ParticleGradient::Fields(FieldVisitor& v) {
    Field(v, "colorKeys", colorKeys);
    Field(v, "alphaKeys", alphaKeys);
}

void ParticleMainModule::Fields(FieldVisitor& v) {
    Field(v, "duration", duration);
    Field(v, "loop", loop);
    Field(v, "startDelay", startDelay);
    Field(v, "startLifetime", startLifetime);
    Field(v, "startSpeed", startSpeed);
    Field(v, "startSize", startSize);
    Field(v, "startRotation", startRotation);
    Field(v, "startColor", startColor);
    Field(v, "gravityModifier", gravityModifier);
    Field(v, "simulationSpace", simulationSpace);
    Field(v, "simulationSpeed", simulationSpeed);
    Field(v, "useUnscaledTime", useUnscaledTime);
    Field(v, "scalingMode", scalingMode);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "maxParticles", maxParticles);
}

void ParticleBurst::Fields(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "count", count);
    Field(v, "cycleCount", cycleCount);
    Field(v, "repeatInterval", repeatInterval);
    Field(v, "probability", probability);
}

void ParticleEmissionModule::Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "rateOverTime", rateOverTime);
    Field(v, "rateOverDistance", rateOverDistance);
    Field(v, "bursts", bursts);
}

void ParticleShapeModule::Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "shapeType", shapeType);
    Field(v, "angle", angle);
    Field(v, "radius", radius);
    Field(v, "radiusThickness", radiusThickness);
    Field(v, "scale", scale);
    Field(v, "position", position);
    Field(v, "rotation", rotation);
    Field(v, "randomDirectionAmount", randomDirectionAmount);
}

void ParticleColorOverLifetimeModule::Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "color", color);
}

void ParticleSizeOverLifetimeModule::Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "size", size);
}

void ParticleLimitVelocityModule::Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "limit", limit);
    Field(v, "dampen", dampen);
    Field(v, "drag", drag);
}

void ParticleRendererModule::Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "material", material);
    Field(v, "sortMode", sortMode);
}

} // namespace engine
