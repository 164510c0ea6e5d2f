#include "game/weapons/DontGoThroughThings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/core/LayerMask.h"

using engine::Vector3;

namespace {
// Shorter moves than this are treated as standing still.
constexpr float MIN_LENGTH = 1e-5f;
} // namespace

void DontGoThroughThings::Bounds::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "center", center);
    engine::Field(v, "size", size);
}

void DontGoThroughThings::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "bounds", bounds);
    engine::Field(v, "DontGoThroughLayerMask", DontGoThroughLayerMask);
}

void DontGoThroughThings::Awake() {
    m_BoundsMinSize = std::min({bounds.size.x, bounds.size.y, bounds.size.z});
    m_PreviousPosition = GetTransform()->Position();
    DontGoThroughLayerMask &= ~LayerToMask(GetObject()->Layer());
}

void DontGoThroughThings::OnEnable() {
    // A pooled copy handed out somewhere else did not travel there.
    m_PreviousPosition = GetTransform()->Position();
}

void DontGoThroughThings::Update() {
    engine::Transform* t = GetTransform();
    const Vector3 position = t->Position();
    const Vector3 delta = position - m_PreviousPosition;
    const float length = engine::Magnitude(delta);
    if (length > MIN_LENGTH && std::isfinite(length)) {
        engine::RaycastHit hit;
        // Triggers are left out of the cast itself, so that a trigger in
        // front of a wall does not hide the wall.
        if (engine::Physics::Raycast(m_PreviousPosition, delta / length, hit, length, DontGoThroughLayerMask,
                                     engine::QueryTriggerInteraction::Ignore)) {
            t->SetPosition(hit.point - (delta / length) * (m_BoundsMinSize * 0.5f));
        }
    }
    m_PreviousPosition = t->Position();
}
