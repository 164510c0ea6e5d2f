/*
 * Gives a label's x scale whichever sign cancels the horizontal flips of its parents.
 */
#include "game/aircraft/controls/UprightLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void UprightLabel::LateUpdate() {
    engine::Transform* t = GetObject()->GetTransform();
    float sign = 1.0f;
    for (engine::Transform* p = t->Parent(); p; p = p->Parent())
        if (p->LocalScale().x < 0.0f) sign = -sign;
    engine::Vector3 s = t->LocalScale();
    // One flipped parent turns a scale of 1 into -1; two cancel out.
    float want = sign * (s.x < 0.0f ? -s.x : s.x);
    if (s.x != want) t->SetLocalScale(engine::Vector3(want, s.y, s.z));
}
