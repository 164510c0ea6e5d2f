/*
 * Projects a point ahead of the muzzle through the main camera into the coordinates of the sight's
 * parent and moves the sight there, keeping nothing from one frame to the next.
 */
#include "game/weapons/hud/GunSight.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

void GunSight::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "muzzle", muzzle);
    engine::Field(v, "sight", sight);
    engine::Field(v, "distance", distance);
}

void GunSight::LateUpdate() {
    if (!muzzle || !engine::Alive(muzzle->GetObject()) || !engine::Alive(sight)) return;
    engine::SceneObject* parentObject = sight->GetObject()->Parent();
    auto* parent = parentObject ? parentObject->GetComponent<engine::RectTransform>() : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    if (!parent || !camera) return;
    const engine::Vector3 aim = muzzle->Position() + muzzle->Forward() * distance;
    // screen.z is the depth in front of the camera; at zero or below, x and y give no usable
    // place.
    const engine::Vector3 screen = camera->WorldToScreenPoint(aim);
    engine::Vector2 local(0.0f);
    // A point close to the camera's plane can project to infinite or NaN coordinates, which must
    // not reach the anchored position.
    const bool ahead = screen.z > 0.0f && std::isfinite(screen.x) && std::isfinite(screen.y) &&
                       engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                           parent, engine::Vector2(screen.x, screen.y), nullptr, local);
    // Only the picture hides: the panel itself shows and hides with the gun button.
    for (engine::Transform* child : sight->GetTransform()->Children())
        if (child->GetObject()->ActiveSelf() != ahead && child->GetObject()->Name() == "CrossHair")
            child->GetObject()->SetActive(ahead);
    // While the point is not ahead, the panel keeps its last position and whatever else it holds
    // stays there.
    if (ahead) sight->SetAnchoredPosition(local);
}
