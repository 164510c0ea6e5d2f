#include "game/aircraft/animation/SurfaceWriter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace surface_writer {

engine::Vector3 WithAngle(const engine::Transform* part, float angle, int axis, bool invert) {
    if (!part) return engine::Vector3(0.0f);
    engine::Vector3 e = part->LocalEulerAngles();
    if (axis < 0 || axis > 2) axis = 0;
    e[axis] = invert ? -angle : angle;
    return e;
}

namespace {
// Control surfaces only show: a run with no picture (the headless runner)
// leaves them where they are, while the angles the systems keep (and trace)
// still follow the controls.
bool PartsAreSeen() {
    const engine::Renderer* r = engine::Renderer::Instance();
    return !r || r->HasGpu();
}
} // namespace

void Write(engine::SceneObject* part, float angle, int axis, bool invert) {
    if (!PartsAreSeen() || !engine::Alive(part)) return;
    engine::Transform* t = part->GetTransform();
    t->SetLocalEulerAngles(WithAngle(t, angle, axis, invert));
}

void ReportMissing(const char* system, const std::string& object, const std::vector<std::string>& missing) {
    if (missing.empty()) return;
    std::string list;
    for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
    engine::Log::Warning("{0} on {1}: no part set for {2}; those parts stay still", system, object, list);
}

} // namespace surface_writer
