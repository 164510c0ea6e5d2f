/*
 * Builds the shared meshes, materials and textures by asking for each one, and times the work. The
 * four clock readings in PreloadContent bracket three groups, so a group's time is the gap between
 * two neighbouring readings and the total runs from first to last. MeasureAreaBuild is separate:
 * it times one area and keeps nothing of it.
 */
#include "game/content/ContentLoader.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/JetDesign.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/content/terrain/Area.h"
#include "game/content/weapons/WeaponModels.h"
#include "game/content/weather/RainEffect.h"

namespace content {

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
} // namespace

ContentLoadReport PreloadContent() {
    ContentLoadReport r;
    auto t0 = Clock::now();
    // A design without a plan is skipped and adds nothing to the triangle count.
    for (const auto& d : AllDesigns())
        if (auto plan = GetModelPlan(d.name)) r.triangles += plan->triangles;
    auto t1 = Clock::now();
    // The return values are dropped; the calls are made for what they leave ready.
    MissileMesh(MissileKind::General);
    MissileMesh(MissileKind::Special);
    TracerMesh();
    TracerMaterial();
    RainEffect::DefaultMaterial();
    auto t2 = Clock::now();
    SpriteAtlas::Get();
    SpriteAtlas::BloodOverlayTexture();
    SpriteAtlas::MenuBackgroundTexture();
    auto t3 = Clock::now();
    r.aircraftMs = Ms(t0, t1);
    r.weaponsMs = Ms(t1, t2);
    r.spritesMs = Ms(t2, t3);
    r.totalMs = Ms(t0, t3);
    engine::Log::Info("content: aircraft {0} ms ({1} triangles), weapons {2} ms, sprites {3} ms, total {4} ms",
                      r.aircraftMs, r.triangles, r.weaponsMs, r.spritesMs, r.totalMs);
    return r;
}

double MeasureAreaBuild(int area) {
    engine::Scene scratch("AreaMeasure");
    auto t0 = Clock::now();
    // Area 0 is the Alps; every other number, negative ones included, gives the desert.
    BuildArea(scratch, area == 0 ? AreaKind::Alps : AreaKind::Desert);
    // Read before logging, so neither the log call nor the scratch scene's teardown counts.
    double ms = Ms(t0, Clock::now());
    engine::Log::Info("content: area {0} built in {1} ms", AreaRootName(area == 0 ? AreaKind::Alps : AreaKind::Desert), ms);
    return ms;
}

} // namespace content
