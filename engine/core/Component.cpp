/*
 * Carries a component through enabling and disabling, and passes its look-ups and routines on to
 * the owning object and scene. Without an object, the look-ups give null or a fixed default
 * string. The lifecycle flags are set before the hooks run, so a hook that calls back in sees the
 * new state. CastCache::Add fills the table that ComponentCast reads.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

// Keeps the table at most half full, so probing always meets an empty slot. Sizes stay powers of
// two for the index mask: 32 slots take 16 types, and the 17th doubles them to 64 and rehashes.
void CastCache::Add(const std::type_info* type, std::ptrdiff_t offset) {
    if ((m_Count + 1) * 2 > m_Slots.size()) {
        std::vector<Slot> old;
        old.swap(m_Slots);
        m_Slots.assign(old.empty() ? 32 : old.size() * 2, Slot{});
        m_Count = 0;
        for (const Slot& s : old)
            if (s.type) Add(s.type, s.offset);
    }
    size_t i = Home(type);
    while (m_Slots[i].type && m_Slots[i].type != type) i = (i + 1) & (m_Slots.size() - 1);
    if (!m_Slots[i].type) ++m_Count;
    m_Slots[i] = {type, offset};
}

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

void Component::NoteEmptyHook(uint8_t hook) {
    // Each hook is counted once per component, however often its base version runs.
    if (m_EmptyHooks & hook) return;
    m_EmptyHooks |= hook;
    if (m_Object && m_Object->GetScene()) ++m_Object->GetScene()->m_PhaseDead;
}


void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled || m_Destroyed) return;
    m_Enabled = enabled;
    if (!m_Object || !m_Object->ActiveInHierarchy() || !m_Object->GetScene()->IsRunning()) return;
    if (enabled) {
        if (!m_Awoken) {
            m_Awoken = true;
            Awake();
        }
        // Awake may have disabled this component again, so m_Enabled is checked anew.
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
