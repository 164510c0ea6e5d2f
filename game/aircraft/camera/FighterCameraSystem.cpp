/*
 * Places the camera rig at the chosen view point and ties a continuous shake to how far the chase
 * camera has dropped back. Callers only store the view, throttle and brake; FixedUpdate turns them
 * into an eased chase offset and a rig pose, and Update derives the shake's strength from that
 * offset. Start has to come first, because it records the rest offset and computes the two targets
 * that the other steps use. The shakes themselves run in CameraShakerManager, and a scene without
 * one still gets a moving camera.
 */
#include "game/aircraft/camera/FighterCameraSystem.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Preferences.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/aircraft/camera/CameraShakeInstance.h"
#include "game/aircraft/camera/CameraShakerManager.h"

using namespace engine;

namespace {
// Interpolation factor of a rate over a step: 0..1, and 0 for nonsense.
float StepFactor(float rate, float dt) {
    // A rate of 5 over 0.02 s gives 0.1, so a tenth of the remaining gap closes per step. Long
    // steps stop at 1 and cannot overshoot the target.
    float k = rate * dt;
    return std::isnan(k) ? 0.0f : Clamp01(k);
}
} // namespace

void FighterCameraSystem::Fields(FieldVisitor& v) {
    Field(v, "cameraRig", cameraRig);
    Field(v, "camera_Parent", camera_Parent);
    Field(v, "bodyPoint", bodyPoint);
    Field(v, "cockpitPointFar", cockpitPointFar);
    Field(v, "cockpitPointNear", cockpitPointNear);
    Field(v, "wingPoint", wingPoint);
    Field(v, "frontPoint", frontPoint);
    Field(v, "speedPanel", speedPanel);
    Field(v, "mGPanel", mGPanel);
    Field(v, "localZOffsetWhenAccelerate", localZOffsetWhenAccelerate);
    Field(v, "localZOffsetWhenDecelerate", localZOffsetWhenDecelerate);
    Field(v, "moveSpeed", moveSpeed);
    Field(v, "turnSpeed", turnSpeed);
    Field(v, "rollSpeed", rollSpeed);
    Field(v, "shake_MaxMagnitude", shake_MaxMagnitude);
    Field(v, "shake_MinMagnitude", shake_MinMagnitude);
    Field(v, "shake_MinRoughness", shake_MinRoughness);
    Field(v, "shake_MaxRoughness", shake_MaxRoughness);
    Field(v, "shake_FadeInTime", shake_FadeInTime);
    Field(v, "shake_FadeOutTime", shake_FadeOutTime);
    Field(v, "openShakeEffect", openShakeEffect);
    Field(v, "shake_Collision_Magnitude", shake_Collision_Magnitude);
    Field(v, "shake_Collision_Roughness", shake_Collision_Roughness);
    Field(v, "shake_Collision_FadeInTime", shake_Collision_FadeInTime);
    Field(v, "shake_Collision_FadeOutTime", shake_Collision_FadeOutTime);
}

void FighterCameraSystem::ChangeViewInterface() { m_CurrentPointIndex = (m_CurrentPointIndex + 1) % VIEW_COUNT; }

// Only stores the values; the next physics step reads them, and they stay in force until the next
// call.
void FighterCameraSystem::CameraMoveUpdateInterface(float throttle, float brake) {
    m_Throttle = throttle;
    m_Brake = brake;
}

void FighterCameraSystem::CollisionInterace() {
    CameraShakerManager* shaker = CameraShakerManager::GetInstance();
    if (!shaker) {
        if (!m_ReportedNoShaker)
            Log::Error("FighterCameraSystem on \"{0}\": the scene has no CameraShakerManager, the camera cannot shake",
                       GetObject()->Name());
        m_ReportedNoShaker = true;
        return;
    }
    // The returned instance is not kept: the manager holds it until it has faded, and contacts in
    // quick succession add up as separate shakes.
    shaker->ShakeOnce(shake_Collision_Magnitude, shake_Collision_Roughness, shake_Collision_FadeInTime,
                      shake_Collision_FadeOutTime);
}

// Covers just what UpdatePosition and UpdateRotation use unchecked. The other view points may be
// missing, since the body point stands in for them.
bool FighterCameraSystem::HasRig() const {
    return Alive(cameraRig) && Alive(camera_Parent) && bodyPoint && Alive(bodyPoint->GetObject());
}

void FighterCameraSystem::Start() {
    m_CurrentPointIndex = CHASE_VIEW;
    struct Ref {
        const char* name;
        bool set;
    };
    const Ref refs[] = {{"cameraRig", cameraRig != nullptr},           {"camera_Parent", camera_Parent != nullptr},
                        {"bodyPoint", bodyPoint != nullptr},           {"cockpitPointFar", cockpitPointFar != nullptr},
                        {"cockpitPointNear", cockpitPointNear != nullptr}, {"wingPoint", wingPoint != nullptr},
                        {"frontPoint", frontPoint != nullptr}};
    for (const Ref& r : refs)
        if (!r.set) Log::Error("FighterCameraSystem on \"{0}\": {1} is not set", GetObject()->Name(), r.name);

    Vector3 p = camera_Parent ? camera_Parent->GetTransform()->LocalPosition() : Vector3(0.0f);
    m_CameraParentOriginalLocalPos = p;
    m_CameraParentCurrentLocalPosition = p;
    // With a rest z of -10 and the default offsets, accelerating aims for -16.5 and braking for
    // -6.5.
    m_CameraParentTargetLocalPosWhenFighterAccelerate = p - Vector3(0.0f, 0.0f, localZOffsetWhenAccelerate);
    m_CameraParentTargetLocalPosWhenFighterDecelerate = p + Vector3(0.0f, 0.0f, localZOffsetWhenDecelerate);

    if (cameraRig) {
        std::vector<Camera*> cameras;
        cameraRig->GetComponentsInChildren<Camera>(cameras, true);
        for (Camera* c : cameras)
            if (c->farClipPlane < CAMERA_FAR_PLANE) c->farClipPlane = CAMERA_FAR_PLANE;
    }
    // Seeds the eased values with the aircraft's real attitude. Otherwise the easing would begin
    // from a zero up vector, which has no direction, and from an unrotated rig.
    if (bodyPoint) {
        m_RollUp = bodyPoint->Up();
        m_CameraRigFollowBodyPointRotation = LookRotation(bodyPoint->Forward(), m_RollUp);
    }
    m_Started = true;
    if (openShakeEffect) StartContinuousShake(true);
    // Stand at the view at once, so the first frame does not show the rig's template pose. The cockpit
    // flag waits for the first physics step: the HUD hears it only from there.
    if (HasRig()) {
        // A zero step leaves the eased values as they are and only places the rig.
        UpdatePosition(0.0f);
        UpdateRotation(0.0f);
    }
}

// Update calls this each frame while there is no shake, so a manager that appears later is still
// picked up. Those retries pass false to stay silent, and the flag shared with CollisionInterace
// limits the error to one log entry.
void FighterCameraSystem::StartContinuousShake(bool report) {
    CameraShakerManager* shaker = CameraShakerManager::GetInstance();
    if (!shaker) {
        if (report && !m_ReportedNoShaker)
            Log::Error("FighterCameraSystem on \"{0}\": the scene has no CameraShakerManager, the camera cannot shake",
                       GetObject()->Name());
        m_ReportedNoShaker = m_ReportedNoShaker || report;
        return;
    }
    m_ShakeInstance = shaker->StartShake(shake_MinMagnitude, shake_MinRoughness, shake_FadeInTime);
    // Replaces the start values at once with those that fit the current chase offset.
    AdjustShake();
}

void FighterCameraSystem::StopContinuousShake() {
    if (!m_ShakeInstance) return;
    // Has to happen before the pointer is dropped: a shake from StartShake holds until told to
    // fade, and nothing else here could reach it afterwards.
    m_ShakeInstance->StartFadeOut(shake_FadeOutTime);
    m_ShakeInstance.reset(); // the manager takes it back once it has faded out
}

void FighterCameraSystem::OnEnable() {
    // On an enable before Start, the offsets that AdjustShake needs are not yet known, so Start
    // begins the shake itself.
    if (m_Started && openShakeEffect && !m_ShakeInstance) StartContinuousShake(false);
}

void FighterCameraSystem::OnDisable() { StopContinuousShake(); }

void FighterCameraSystem::FixedUpdate() {
    if (!HasRig()) return; // reported before the first frame
    float dt = Time::DeltaTime();
    UpdatePosition(dt);
    SafeEvent::Invoke(IsInCockpitViewEvent, m_CurrentPointIndex == COCKPIT_VIEW);
    UpdateRotation(dt);
}

// Reads the switch every frame, so the shake can be turned on or off while the game runs.
void FighterCameraSystem::Update() {
    if (!openShakeEffect) {
        StopContinuousShake();
        return;
    }
    if (!m_ShakeInstance) StartContinuousShake(false);
    AdjustShake();
}

// Reads the preference on each call, so a change takes effect at the next physics step. If the
// preferred eye point is not set the other one is used; the result is null when both are unset,
// which ViewPoint handles.
Transform* FighterCameraSystem::CockpitEyePoint() const {
    bool nearEye = Preferences::GetFloat(COCKPIT_VIEW_PREFERENCE, 0.0f) != 0.0f;
    Transform* eye = nearEye ? cockpitPointNear : cockpitPointFar;
    if (!eye) eye = nearEye ? cockpitPointFar : cockpitPointNear;
    return eye;
}

Transform* FighterCameraSystem::ViewPoint() const {
    Transform* t = nullptr;
    switch (m_CurrentPointIndex) {
    case WING_VIEW: t = wingPoint; break;
    case COCKPIT_VIEW: t = CockpitEyePoint(); break;
    case FRONT_VIEW: t = frontPoint; break;
    default: break;
    }
    return t && Alive(t->GetObject()) ? t : bodyPoint;
}

void FighterCameraSystem::UpdatePosition(float dt) {
    // Braking wins when both inputs are positive. From a rest z of -10 towards -16.5, a factor of
    // 0.1 moves the offset to -10.65 in one step. The easing runs in all views, so the chase view
    // resumes with an up-to-date offset.
    const Vector3& target = m_Brake > 0.0f      ? m_CameraParentTargetLocalPosWhenFighterDecelerate
                            : m_Throttle > 0.0f ? m_CameraParentTargetLocalPosWhenFighterAccelerate
                                                : m_CameraParentOriginalLocalPos;
    m_CameraParentCurrentLocalPosition =
        Lerp(m_CameraParentCurrentLocalPosition, target, StepFactor(moveSpeed, dt));

    cameraRig->GetTransform()->SetPosition(ViewPoint()->Position());
    bool chase = m_CurrentPointIndex == CHASE_VIEW;
    // The other views drop the chase offset, which would otherwise push the camera away from its
    // mount.
    camera_Parent->GetTransform()->SetLocalPosition(chase ? m_CameraParentCurrentLocalPosition : Vector3(0.0f));

    float panelAlpha = m_CurrentPointIndex == FRONT_VIEW ? 0.0f : 1.0f;
    if (Alive(speedPanel)) speedPanel->alpha = panelAlpha;
    if (Alive(mGPanel)) mGPanel->alpha = panelAlpha;
}

void FighterCameraSystem::UpdateRotation(float dt) {
    // Roll is eased on its own first, then the whole rotation, so rollSpeed and turnSpeed both
    // delay a roll. Like the offset, this goes on in every view.
    m_RollUp = Slerp(m_RollUp, bodyPoint->Up(), StepFactor(rollSpeed, dt));
    Quaternion look = LookRotation(bodyPoint->Forward(), m_RollUp);
    m_CameraRigFollowBodyPointRotation = Slerp(m_CameraRigFollowBodyPointRotation, look, StepFactor(turnSpeed, dt));

    Quaternion rotation = m_CameraRigFollowBodyPointRotation;
    Transform* fixedPoint = nullptr;
    switch (m_CurrentPointIndex) {
    case WING_VIEW: fixedPoint = wingPoint; break;
    // Both eye points look the way the seat does.
    case COCKPIT_VIEW: fixedPoint = cockpitPointFar ? cockpitPointFar : cockpitPointNear; break;
    case FRONT_VIEW: fixedPoint = frontPoint; break;
    default: break;
    }
    // Mounted views take their point's rotation without easing and so stay rigid with it. If the
    // point is gone, the eased chase rotation remains, matching the fallback to the body point in
    // ViewPoint.
    if (fixedPoint && Alive(fixedPoint->GetObject())) rotation = fixedPoint->Rotation();
    cameraRig->GetTransform()->SetRotation(rotation);
}

void FighterCameraSystem::AdjustShake() {
    if (!m_ShakeInstance) return;
    // c is the share of the way to the accelerate target still left: 1 at rest, 0 when fully
    // dropped back. Halfway, the default values give a roughness of 1.5 + 0.5 * 8.5 = 5.75 and a
    // magnitude of 0.5 - 0.5 * 0.2 = 0.4, so the shake gets rougher but smaller. Braking moves the
    // camera further from that target, and the clamp keeps c at 1. A zero distance or a ratio that
    // is not a number also counts as rest.
    float d = Distance(m_CameraParentOriginalLocalPos, m_CameraParentTargetLocalPosWhenFighterAccelerate);
    float c = d > 0.0f ? Clamp01(Distance(m_CameraParentCurrentLocalPosition,
                                          m_CameraParentTargetLocalPosWhenFighterAccelerate) / d)
                       : 1.0f;
    if (std::isnan(c)) c = 1.0f;
    m_ShakeInstance->Roughness = shake_MinRoughness + (1.0f - c) * (shake_MaxRoughness - shake_MinRoughness);
    m_ShakeInstance->Magnitude = shake_MaxMagnitude - (1.0f - c) * (shake_MaxMagnitude - shake_MinMagnitude);
}
