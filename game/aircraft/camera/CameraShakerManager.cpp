/*
 * Keeps a list of running shakes and a queue of idle ones, and moves instances between them.
 * ShakeOnce and StartShake take an instance from the queue, set it up and put it on the list;
 * Update adds up the offsets and returns finished instances to the queue. The sums are applied on
 * top of the poses recorded in Awake, so Awake has to run before the first Update.
 */
#include "game/aircraft/camera/CameraShakerManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

using namespace engine;

CameraShakerManager* CameraShakerManager::ms_Instance = nullptr;

CameraShakerManager* CameraShakerManager::GetInstance() {
    if (ms_Instance && !Alive(ms_Instance->GetObject())) ms_Instance = nullptr;
    return ms_Instance;
}

void CameraShakerManager::Awake() {
    ms_Instance = this;
    int n = std::max(0, bufferStartSize);
    for (int i = 0; i < n; ++i) m_CameraShakeInstance_Buffer.push_back(std::make_shared<CameraShakeInstance>());
    for (size_t i = 0; i < beShakeTransformDataArray.size(); ++i) {
        BeShakeTransformData& d = beShakeTransformDataArray[i];
        if (!d.transform) {
            Log::Error("CameraShakerManager on \"{0}\": beShakeTransformDataArray[{1}] has no transform",
                       GetObject()->Name(), i);
            continue;
        }
        d.transformOriginalLocalPos = d.transform->LocalPosition();
        d.transformOrginalLocalEuler = d.transform->LocalEulerAngles();
    }
}

void CameraShakerManager::OnDestroy() {
    // A manager created later may already have taken the slot, and it must stay registered.
    if (ms_Instance == this) ms_Instance = nullptr;
}

// Takes the instance that has been idle longest, or makes a new one when the queue is empty, so
// the number of shakes has no fixed limit. Instances are reused: a pointer kept after its shake
// has ended can later refer to a different shake.
CameraShakerManager::InstancePtr CameraShakerManager::GetCameraShakeInstance() {
    if (m_CameraShakeInstance_Buffer.empty()) return std::make_shared<CameraShakeInstance>();
    InstancePtr s = m_CameraShakeInstance_Buffer.front();
    m_CameraShakeInstance_Buffer.pop_front();
    s->Reset();
    return s;
}

CameraShakerManager::InstancePtr CameraShakerManager::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                                float fadeOutTime) {
    return ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, DefaultPosInfluence, DefaultRotInfluence);
}

CameraShakerManager::InstancePtr CameraShakerManager::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                                float fadeOutTime, const Vector3& posInfluence,
                                                                const Vector3& rotInfluence) {
    InstancePtr s = GetCameraShakeInstance();
    s->Initializate(magnitude, roughness, fadeInTime, fadeOutTime);
    s->PositionInfluence = posInfluence;
    s->RotationInfluence = rotInfluence;
    m_CameraShakeInstance_List.push_back(s);
    return s;
}

CameraShakerManager::InstancePtr CameraShakerManager::StartShake(float magnitude, float roughness, float fadeInTime) {
    return StartShake(magnitude, roughness, fadeInTime, DefaultPosInfluence, DefaultRotInfluence);
}

CameraShakerManager::InstancePtr CameraShakerManager::StartShake(float magnitude, float roughness, float fadeInTime,
                                                                 const Vector3& posInfluence,
                                                                 const Vector3& rotInfluence) {
    InstancePtr s = GetCameraShakeInstance();
    s->Magnitude = magnitude;
    s->Roughness = roughness;
    s->SetTick(CameraShakeInstance::RandomTick(-1000.0f, 1000.0f));
    s->PositionInfluence = posInfluence;
    s->RotationInfluence = rotInfluence;
    // The reset left the level at 0, so a positive time fades in from nothing, while a zero time
    // jumps to full level.
    s->StartFadeIn(fadeInTime);
    m_CameraShakeInstance_List.push_back(s);
    return s;
}

void CameraShakerManager::Update() {
    m_PosAddShake = Vector3(0.0f);
    m_RotAddShake = Vector3(0.0f);
    // Runs backwards so that erasing entry i shifts only entries already visited.
    for (size_t i = m_CameraShakeInstance_List.size(); i-- > 0;) {
        InstancePtr& s = m_CameraShakeInstance_List[i];
        if (s->CurrentState() == CameraShakeInstanceState::Inactive) {
            if (s->DeleteOnInactive) {
                // s refers to the list slot itself, so it must be copied to the queue before erase
                // overwrites or removes that slot. An instance with DeleteOnInactive off stays
                // listed and can be started again.
                m_CameraShakeInstance_Buffer.push_back(s);
                m_CameraShakeInstance_List.erase(m_CameraShakeInstance_List.begin() + static_cast<long>(i));
            }
            continue;
        }
        // Each sum takes its own update, so the noise and the fade advance twice a frame.
        m_PosAddShake += s->UpdateShake() * s->PositionInfluence;
        // Position and rotation therefore get different noise samples, and a 1 s fade-out is over
        // after about 0.5 s.
        m_RotAddShake += s->UpdateShake() * s->RotationInfluence;
    }
    for (size_t i = 0; i < beShakeTransformDataArray.size(); ++i) {
        const BeShakeTransformData& d = beShakeTransformDataArray[i];
        if (!d.transform) continue; // reported at creation
        if (!Alive(d.transform->GetObject())) {
            // One flag serves the whole manager, so only the first lost object is logged, and not
            // again each frame.
            if (!m_ReportedMissingTransform)
                Log::Error("CameraShakerManager on \"{0}\": the shaken object {1} no longer exists",
                           GetObject()->Name(), i);
            m_ReportedMissingTransform = true;
            continue;
        }
        // Built from the recorded pose, not the current one, so offsets do not pile up over
        // frames. With a recorded x of 1, a summed shake of 0.2, a scale of 0.5 and no rest
        // offset, x becomes 1.1.
        d.transform->SetLocalPosition(d.transformOriginalLocalPos + m_PosAddShake * d.posEffectScale +
                                      RestPositionOffset * d.restPosOffsetScale);
        d.transform->SetLocalEulerAngles(d.transformOrginalLocalEuler + m_RotAddShake * d.rotEffectScale +
                                         RestRotationOffset * d.restRotOffsetScale);
    }
}
