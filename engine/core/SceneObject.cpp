/*
 * Keeps an object's tag, layer, activation and component lifecycle in step with the hierarchy and
 * the owning scene. SetActive, a change of parent and the end of construction meet in
 * UpdateActiveInHierarchy, which settles the subtree's flags and then has ActivateComponents or
 * DeactivateComponents make the calls. Those calls run component code that may re-enter the
 * object, so flags are written before a call and the active state is checked again after it.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name)
    : m_Scene(scene), m_Name(std::move(name)), m_Transform(this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Parent() const {
    Transform* p = m_Transform.Parent();
    return p ? p->GetObject() : nullptr;
}

// An indexed object leaves the index while it still carries the old tag and returns under the new
// one. An object outside the index only changes its string.
void SceneObject::SetTag(const std::string& tag) {
    if (tag == m_Tag) return;
    bool indexed = m_TagSlot != SIZE_MAX;
    if (indexed) m_Scene->IndexTag(this, false);
    m_Tag = tag;
    if (indexed) m_Scene->IndexTag(this, true);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A scene object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : m_Transform.Children()) c->GetObject()->SetLayerRecursively(layer);
}

// An object without a parent counts as having an active one. Under an inactive parent only the own
// flag changes here, and it takes effect when that parent becomes active.
void SceneObject::SetActive(bool active) {
    if (m_Destroyed) return;
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    SceneObject* p = Parent();
    UpdateActiveInHierarchy(p ? p->m_ActiveInHierarchy : true);
}

namespace {
// Scratch lists of activation, one pair per nesting level (an OnEnable may
// activate other objects), kept so that taking pooled objects in and out
// in steady play allocates nothing.
struct ActivationScratch {
    std::vector<SceneObject*> changed, stack;
};
thread_local std::vector<std::unique_ptr<ActivationScratch>> t_Scratch;
thread_local size_t t_ScratchDepth = 0;
// The entries are held by pointer, so a nested level that grows t_Scratch leaves the outer level's
// references valid. Levels must end in reverse order of their start, which scoping gives.
struct ScratchLevel {
    ActivationScratch& s;
    ScratchLevel() : s(Take()) {}
    ~ScratchLevel() { --t_ScratchDepth; }
    static ActivationScratch& Take() {
        if (t_ScratchDepth == t_Scratch.size()) t_Scratch.push_back(std::make_unique<ActivationScratch>());
        ActivationScratch& s = *t_Scratch[t_ScratchDepth++];
        s.changed.clear();
        s.stack.clear();
        return s;
    }
};
} // namespace

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    if (m_Constructing || m_Destroyed) return;
    bool now = parentActive && m_ActiveSelf;
    if (now == m_ActiveInHierarchy) return;
    // First the flags of the whole subtree, then the components' calls, so
    // that an Awake or OnEnable sees the final state of every descendant
    // (a parent's Awake can find its children's components).
    ScratchLevel level;
    std::vector<SceneObject*>& changed = level.s.changed;
    std::vector<SceneObject*>& stack = level.s.stack;
    stack.push_back(this);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->m_Constructing || o->m_Destroyed) continue;
        // A parent is popped before its children, so its flag is already final here; for the
        // starting object the caller supplies the value.
        bool above = o == this ? parentActive : o->Parent()->m_ActiveInHierarchy;
        bool state = above && o->m_ActiveSelf;
        // An unchanged object ends the descent: a child switched off by its own flag stays
        // inactive when its parent wakes, and nothing below it changes.
        if (state == o->m_ActiveInHierarchy) continue;
        o->m_ActiveInHierarchy = state;
        m_Scene->IndexTag(o, state);
        changed.push_back(o);
        const auto& ch = o->m_Transform.Children();
        // Pushed in reverse so that the first child is popped first and the calls follow sibling
        // order.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->GetObject());
    }
    for (SceneObject* o : changed) {
        if (o->m_Destroyed) continue;
        // A component may have changed the state again meanwhile.
        if (o->m_ActiveInHierarchy != now) continue;
        if (now) o->ActivateComponents();
        else o->DeactivateComponents();
    }
}

void SceneObject::ActivateComponents() {
    if (!m_Scene->IsRunning() || m_Constructing) return;
    // Indexed because Awake or OnEnable may add components and reallocate the vector; the
    // component itself stays put behind its unique_ptr.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (c->m_Destroyed) continue;
        if (!c->m_Awoken) {
            // Set before the call, so that a nested activation from inside Awake does not run it
            // twice.
            c->m_Awoken = true;
            c->Awake();
            if (!m_ActiveInHierarchy) return;
        }
        if (c->m_Enabled && !c->m_EnabledCalled) {
            c->m_EnabledCalled = true;
            c->OnEnable();
            m_Scene->QueueStart(c);
            if (!m_ActiveInHierarchy) return;
        }
    }
}

void SceneObject::DeactivateComponents() {
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        // Routines stop even for a component that is not enabled, while OnDisable only answers an
        // earlier OnEnable.
        m_Scene->StopRoutines(c);
        if (c->m_EnabledCalled) {
            c->m_EnabledCalled = false;
            c->OnDisable();
        }
    }
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (m_Destroyed) {
        Log::Error("Cannot add a component to the destroyed object {0}", m_Name);
        return nullptr;
    }
    Component* c = component.get();
    c->m_Object = this;
    m_Components.push_back(std::move(component));
    m_Scene->Register(c);
    if (m_ActiveInHierarchy && m_Scene->IsRunning() && !m_Constructing) {
        c->m_Awoken = true;
        c->Awake();
        // Awake may have switched the object off, or off and on again, in which case the nested
        // activation has already called OnEnable.
        if (c->m_Enabled && m_ActiveInHierarchy && !c->m_EnabledCalled && !c->m_Destroyed) {
            c->m_EnabledCalled = true;
            c->OnEnable();
            m_Scene->QueueStart(c);
        }
    }
    return c;
}

void SceneObject::OnParentChanged() {
    SceneObject* p = Parent();
    if (p) m_Scene->RemoveRoot(this);
    else m_Scene->AddRoot(this);
    UpdateActiveInHierarchy(p ? p->m_ActiveInHierarchy : true);
}

void SceneObject::FinishConstruction(bool parentActive) {
    // Clear the flag on the whole tree first, then activate from the top so
    // that every Awake sees a complete tree.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->m_Constructing = false;
        // Inactive children are included, because a flag left set would block their later
        // activation.
        for (Transform* c : o->m_Transform.Children()) stack.push_back(c->GetObject());
    }
    UpdateActiveInHierarchy(parentActive);
}

void SceneObject::MoveToScene(Scene* scene) {
    if (scene == m_Scene || !scene) return;
    Scene* old = m_Scene;
    // The subtree is listed before anything moves. The active flags stay as they are; SetParent
    // has them worked out afterwards through OnParentChanged.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* c : o->m_Transform.Children()) stack.push_back(c->GetObject());
    }
    if (m_IsRoot) old->RemoveRoot(this);
    for (SceneObject* o : subtree) {
        bool indexed = o->m_TagSlot != SIZE_MAX;
        if (indexed) old->IndexTag(o, false);
        std::unique_ptr<SceneObject> owned = old->ReleaseObject(o);
        o->m_Scene = scene;
        scene->AdoptObject(std::move(owned));
        if (indexed) scene->IndexTag(o, true);
        for (auto& c : o->m_Components) old->ReleaseComponent(c.get(), scene);
        for (auto& c : o->m_Components) {
            scene->Register(c.get());
            // A Start still pending from the old scene is queued again in the new one.
            if (c->m_StartQueued) {
                c->m_StartQueued = false;
                scene->QueueStart(c.get());
            }
        }
    }
    if (!Parent()) scene->AddRoot(this);
}

} // namespace engine
