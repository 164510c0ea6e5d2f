/*
 * Builds a hidden duplicate of the unit's meshes once at start, then decides each frame whether to
 * show it and how large. The decision compares the model's estimated height in pixels with
 * `minPixels`. The original renderers are never switched off; the enlarged copy is drawn along
 * with them.
 */
#include "game/effects/MinimumScreenSize.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

namespace {
constexpr const char* COPY_NAME = "DistantSilhouette";
constexpr float DEG_TO_RAD = 0.017453292f;
// Enlargements this close to 1 are not worth drawing the copy for.
constexpr float MIN_ENLARGEMENT = 1.05f;
} // namespace

void MinimumScreenSize::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "minPixels", minPixels);
    engine::Field(v, "maxScale", maxScale);
    engine::Field(v, "radius", radius);
}

void MinimumScreenSize::BuildCopy() {
    engine::SceneObject* self = GetObject();
    std::vector<engine::MeshRenderer*> renderers;
    // Gathered before the copy is created, so the copy's own renderers cannot end up in the list.
    self->GetComponentsInChildren(renderers, true);
    engine::Scene* scene = GetScene();
    if (!scene) return;
    m_Copy = scene->CreateObject(COPY_NAME, self);
    m_Copy->SetLayer(self->Layer());
    engine::Transform* root = GetTransform();
    float measured = 0.0f;
    for (engine::MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        engine::Transform* t = r->GetTransform();
        engine::SceneObject* piece = scene->CreateObject(r->GetObject()->Name(), m_Copy);
        piece->SetLayer(r->GetObject()->Layer());
        // Every piece becomes a direct child of the copy, however deep its source sits, so its
        // pose is worked out relative to the unit's root. Scaling the copy then enlarges all
        // pieces about that root.
        piece->GetTransform()->SetLocalPosition(root->InverseTransformPoint(t->Position()));
        piece->GetTransform()->SetLocalRotation(glm::inverse(root->Rotation()) * t->Rotation());
        const engine::Vector3 scale = t->LossyScale() / root->LossyScale();
        piece->GetTransform()->SetLocalScale(scale);
        auto* copy = piece->AddComponent<engine::MeshRenderer>();
        copy->mesh = r->mesh;
        copy->materials = r->materials;
        copy->castShadows = false;
        const engine::Bounds& b = r->mesh->GetBounds();
        const engine::Vector3 centre = root->InverseTransformPoint(t->TransformPoint(b.center));
        // The reach of a sphere about the root that holds the mesh's bounds: a centre 3 away with
        // scaled half-extents (2, 1, 2), length 3, gives 6.
        measured = std::max(measured, engine::Magnitude(centre) + engine::Magnitude(b.extents * scale));
    }
    // A radius set beforehand wins. The floor of 1 keeps a unit without meshes from getting a
    // radius of zero.
    if (!(radius > 0.0f)) radius = std::max(measured, 1.0f);
    m_Copy->SetActive(false);
}

void MinimumScreenSize::Start() {
    if (!m_Copy) BuildCopy();
}

void MinimumScreenSize::OnDisable() {
    // Keeps `CurrentScale` from reporting an old enlargement while the component is off.
    m_Scale = 1.0f;
    if (engine::Alive(m_Copy) && m_Copy->ActiveSelf()) m_Copy->SetActive(false);
}

void MinimumScreenSize::LateUpdate() {
    if (!engine::Alive(m_Copy)) return;
    engine::Camera* camera = engine::Camera::Main();
    float scale = 1.0f;
    if (camera && !camera->orthographic) {
        const float d = engine::Distance(camera->GetTransform()->Position(), GetTransform()->Position());
        const float halfView = std::tan(camera->fieldOfView * 0.5f * DEG_TO_RAD);
        // With radius 10, a 60 degree view, 1080 screen lines and 4000 distance this gives about
        // 4.7 pixels, so 14 / 4.7 asks for a scale near 3. A camera exactly at the unit gives
        // infinity, which the next line turns away, leaving the scale at 1.
        const float pixels = 2.0f * radius * static_cast<float>(engine::Screen::Height()) / (2.0f * d * halfView);
        if (std::isfinite(pixels) && pixels > 0.0f) scale = std::clamp(minPixels / pixels, 1.0f, std::max(maxScale, 1.0f));
    }
    m_Scale = scale;
    const bool show = scale > MIN_ENLARGEMENT;
    if (m_Copy->ActiveSelf() != show) m_Copy->SetActive(show);
    if (show) m_Copy->GetTransform()->SetLocalScale(engine::Vector3(scale));
}
