#pragma once
// The scene's camera shaker: runs any number of shakes at once, sums their
// noise offsets each frame and applies the sum to a list of objects (the
// camera, usually). One per scene; the latest created is the instance.

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/aircraft/camera/CameraShakeInstance.h"

class CameraShakerManager : public engine::Component {
    ENGINE_COMPONENT(CameraShakerManager)

    // An object that is shaken, with how strongly it takes the shake and the
    // rest offsets, and its pose recorded when the manager is created.
    struct BeShakeTransformData {
        engine::Transform* transform = nullptr;
        float posEffectScale = 1.0f;
        float rotEffectScale = 1.0f;
        float restPosOffsetScale = 1.0f;
        float restRotOffsetScale = 1.0f;
        engine::Vector3 transformOriginalLocalPos{0.0f};
        engine::Vector3 transformOrginalLocalEuler{0.0f};

        void Fields(engine::FieldVisitor& v) {
            engine::Field(v, "transform", transform);
            engine::Field(v, "posEffectScale", posEffectScale);
            engine::Field(v, "rotEffectScale", rotEffectScale);
            engine::Field(v, "restPosOffsetScale", restPosOffsetScale);
            engine::Field(v, "restRotOffsetScale", restRotOffsetScale);
        }
    };

    engine::Vector3 DefaultPosInfluence{0.15f, 0.15f, 0.15f};
    engine::Vector3 DefaultRotInfluence{1.0f, 1.0f, 1.0f};
    engine::Vector3 RestPositionOffset{0.0f, 0.0f, 0.0f};
    engine::Vector3 RestRotationOffset{0.0f, 0.0f, 0.0f}; // Euler degrees
    std::vector<BeShakeTransformData> beShakeTransformDataArray;
    int32_t bufferStartSize = 3;

    void Fields(engine::FieldVisitor& v) override {
        engine::Field(v, "DefaultPosInfluence", DefaultPosInfluence);
        engine::Field(v, "DefaultRotInfluence", DefaultRotInfluence);
        engine::Field(v, "RestPositionOffset", RestPositionOffset);
        engine::Field(v, "RestRotationOffset", RestRotationOffset);
        engine::Field(v, "beShakeTransformDataArray", beShakeTransformDataArray);
        engine::Field(v, "bufferStartSize", bufferStartSize);
    }

    using InstancePtr = std::shared_ptr<CameraShakeInstance>;

    // The scene's manager; null when there is none (or it was destroyed).
    static CameraShakerManager* GetInstance();

    // A shake that fades in, then out, and ends; with a fade-in but no
    // fade-out time it holds instead.
    InstancePtr ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    InstancePtr ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                          const engine::Vector3& posInfluence, const engine::Vector3& rotInfluence);
    // A shake that fades in and holds until the caller fades it out.
    InstancePtr StartShake(float magnitude, float roughness, float fadeInTime);
    InstancePtr StartShake(float magnitude, float roughness, float fadeInTime, const engine::Vector3& posInfluence,
                           const engine::Vector3& rotInfluence);

    // An idle instance, reset (not yet running).
    InstancePtr GetCameraShakeInstance();

    static engine::Vector3 MultiplyVectors(const engine::Vector3& a, const engine::Vector3& b) { return a * b; }

    // This frame's summed offsets, the running and idle instances.
    const engine::Vector3& PosAddShake() const { return m_PosAddShake; }
    const engine::Vector3& RotAddShake() const { return m_RotAddShake; }
    const std::vector<InstancePtr>& RunningInstances() const { return m_CameraShakeInstance_List; }
    size_t BufferedCount() const { return m_CameraShakeInstance_Buffer.size(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static CameraShakerManager* ms_Instance;

    engine::Vector3 m_PosAddShake{0.0f};
    engine::Vector3 m_RotAddShake{0.0f};
    std::vector<InstancePtr> m_CameraShakeInstance_List;
    std::deque<InstancePtr> m_CameraShakeInstance_Buffer;
    bool m_ReportedMissingTransform = false;
};
