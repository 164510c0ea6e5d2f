#pragma once
// The player's camera rig on the aircraft: four views cycled by the player
// (chase, wing, cockpit, front), a chase camera that drops back while the
// aircraft accelerates and closes in while it brakes, a continuous shake
// that follows the chase offset and a one-off shake on every contact.
// Reports each physics step whether the cockpit view is on, for the HUD.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class CanvasGroup;
}
class CameraShakeInstance;

class FighterCameraSystem : public engine::Component {
    ENGINE_COMPONENT(FighterCameraSystem)

    enum View : int32_t { CHASE_VIEW = 0, WING_VIEW = 1, COCKPIT_VIEW = 2, FRONT_VIEW = 3 };
    static constexpr int32_t VIEW_COUNT = 4;
    // Far plane given to the rig's cameras, so that a whole terrain is in view.
    static constexpr float CAMERA_FAR_PLANE = 30000.0f;
    // Preference choosing the cockpit eye point: 0 (or absent) the seat, else the HUD.
    static constexpr const char* COCKPIT_VIEW_PREFERENCE = "CockpitView";

    engine::SceneObject* cameraRig = nullptr;
    engine::SceneObject* camera_Parent = nullptr; // child of the rig; its local position is the chase offset
    engine::Transform* bodyPoint = nullptr;
    engine::Transform* cockpitPointFar = nullptr;  // "Seat"
    engine::Transform* cockpitPointNear = nullptr; // "HUD"
    engine::Transform* wingPoint = nullptr;
    engine::Transform* frontPoint = nullptr;
    engine::CanvasGroup* speedPanel = nullptr;
    engine::CanvasGroup* mGPanel = nullptr;

    float localZOffsetWhenAccelerate = 6.5f; // metres
    float localZOffsetWhenDecelerate = 3.5f; // metres
    float moveSpeed = 5.0f;                  // 1/s
    float turnSpeed = 10.0f;                 // 1/s
    float rollSpeed = 10.0f;                 // 1/s

    // Raised every physics step; true while the cockpit view is on.
    engine::CallbackList<bool> IsInCockpitViewEvent;

    float shake_MaxMagnitude = 0.5f;
    float shake_MinMagnitude = 0.3f;
    float shake_MinRoughness = 1.5f;
    float shake_MaxRoughness = 10.0f;
    float shake_FadeInTime = 0.0f;
    float shake_FadeOutTime = 1.0f;
    bool openShakeEffect = false;
    float shake_Collision_Magnitude = 20.0f;
    float shake_Collision_Roughness = 5.0f;
    float shake_Collision_FadeInTime = 0.0f;
    float shake_Collision_FadeOutTime = 1.0f;

    void Fields(engine::FieldVisitor& v) override;

    // Next view: chase → wing → cockpit → front → chase.
    virtual void ChangeViewInterface();
    // The flight system's last throttle and brake values.
    virtual void CameraMoveUpdateInterface(float throttle, float brake);
    // A contact: starts the contact shake.
    virtual void CollisionInterace();

    int32_t CurrentPointIndex() const { return m_CurrentPointIndex; }
    const engine::Vector3& CameraParentCurrentLocalPosition() const { return m_CameraParentCurrentLocalPosition; }
    const engine::Vector3& CameraParentOriginalLocalPos() const { return m_CameraParentOriginalLocalPos; }
    const engine::Vector3& AccelerateTarget() const { return m_CameraParentTargetLocalPosWhenFighterAccelerate; }
    const engine::Vector3& DecelerateTarget() const { return m_CameraParentTargetLocalPosWhenFighterDecelerate; }
    // The continuous shake; null while it is off.
    CameraShakeInstance* ShakeInstance() const { return m_ShakeInstance.get(); }

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartContinuousShake(bool reportMissingShaker);
    // Lets the continuous shake fade out over shake_FadeOutTime.
    void StopContinuousShake();
    void UpdatePosition(float dt);
    void UpdateRotation(float dt);
    void AdjustShake();
    engine::Transform* CockpitEyePoint() const;
    // Placement target of the current view (falls back to the body point).
    engine::Transform* ViewPoint() const;
    bool HasRig() const;

    int32_t m_CurrentPointIndex = 0;
    engine::Vector3 m_CameraParentTargetLocalPosWhenFighterAccelerate{0.0f};
    engine::Vector3 m_CameraParentTargetLocalPosWhenFighterDecelerate{0.0f};
    engine::Vector3 m_CameraParentOriginalLocalPos{0.0f};
    engine::Vector3 m_CameraParentCurrentLocalPosition{0.0f};
    engine::Quaternion m_CameraRigFollowBodyPointRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 m_RollUp{0.0f};
    float m_Throttle = 0.0f;
    float m_Brake = 0.0f;
    std::shared_ptr<CameraShakeInstance> m_ShakeInstance;
    bool m_Started = false;
    bool m_ReportedNoShaker = false;
};
