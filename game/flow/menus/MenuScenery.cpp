/*
 * Builds generated aircraft and landscapes below their own objects in Awake, and turns an object
 * on each update. The two builders read their fields at that moment, so the fields must be set
 * before the object wakes. Each keeps a guard, the model pointer or a flag, so that another Awake
 * after a finished build adds nothing.
 */
#include "game/flow/menus/MenuScenery.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/terrain/Area.h"
#include "game/content/weapons/WeaponModels.h"

void AircraftModelView::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "model", model);
    engine::Field(v, "withMissiles", withMissiles);
}

void AircraftModelView::Awake() {
    engine::Scene* scene = GetScene();
    if (scene == nullptr || m_Model != nullptr) return;
    // BuildAircraft reports an unknown type itself.
    m_Model = content::BuildAircraft(*scene, model, GetObject());
    if (m_Model != nullptr && withMissiles) content::HangMissiles(*scene, m_Model);
}

void Turntable::Fields(engine::FieldVisitor& v) { engine::Field(v, "degreesPerSecond", degreesPerSecond); }

// Scaling by the frame's time keeps the speed independent of the frame rate: at 18 degrees per
// second a full turn takes 20 seconds.
void Turntable::Update() {
    GetTransform()->Rotate({0.0f, degreesPerSecond * engine::Time::UnscaledDeltaTime(), 0.0f}, true);
}

void GeneratedArea::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "area", area);
    engine::Field(v, "seed", seed);
}

void GeneratedArea::Awake() {
    engine::Scene* scene = GetScene();
    if (scene == nullptr || m_Built) return;
    // An area out of range leaves m_Built false, so Built() tells whether a landscape was asked
    // for with a valid area.
    if (area != 0 && area != 1) {
        engine::Log::Error("GeneratedArea: \"{0}\" asks for area {1}; there are areas 0 (Alps) and 1 (Atacama)",
                           GetObject()->Name(), area);
        return;
    }
    content::BuildArea(*scene, area == 0 ? content::AreaKind::Alps : content::AreaKind::Desert,
                       static_cast<uint32_t>(seed), {}, GetObject());
    m_Built = true;
}
