#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform* Component::GetTransform() const { return m_Object ? m_Object->GetTransform() : nullptr; }
Scene* Component::GetScene() const { return m_Object ? m_Object->GetScene() : nullptr; }

const std::string& Component::Name() const {
    static const std::string empty;
    return m_Object ? m_Object->Name() : empty;
}

const std::string& Component::Tag() const {
    static const std::string untagged = "Untagged";
    return m_Object ? m_Object->Tag() : untagged;
}

bool Component::CompareTag(const std::string& tag) const { return Tag() == tag; }

const char* Component::TypeName() const { return "Component"; }

bool Component::IsActiveAndEnabled() const { return m_EnabledCalled && !m_Destroyed; }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled || m_Destroyed) return;
    m_Enabled = enabled;
    if (!m_Object || !m_Object->ActiveInHierarchy() || !m_Object->GetScene()->IsRunning()) return;
    if (enabled) {
        if (!m_Awoken) {
            m_Awoken = true;
            Awake();
        }
        if (m_Enabled && !m_EnabledCalled) {
            m_EnabledCalled = true;
            OnEnable();
            m_Object->GetScene()->QueueStart(this);
        }
    } else if (m_EnabledCalled) {
        m_EnabledCalled = false;
        OnDisable();
    }
}

void Component::OnRenderImage(RenderTexture*, RenderTexture*) {}

void Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return;
    if (!m_Object || m_Destroyed || !m_Object->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '{0}' is inactive!", Name());
        return;
    }
    m_Object->GetScene()->AddRoutine(this, routine.Release());
}

void Component::StopAllRoutines() {
    if (m_Object) m_Object->GetScene()->StopRoutines(this);
}

} // namespace engine
