/*
 * Owns a scene's objects and takes them and their components from creation through waking,
 * per-frame hooks and routines to destruction. m_Behaviours holds the registered components in
 * order, and the phase and type lists are derived from it and rebuilt when stale. Destroy only
 * marks and queues; ProcessDestroyed later runs the hooks and moves the dead into grave lists,
 * which keep their memory valid for stale pointers. Hooks may create, destroy or stop things at
 * any moment, so loops here work on copies, fixed counts or indexes.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : m_Name(std::move(name)), m_BuildIndex(buildIndex) {}

Scene::~Scene() {
    // Routine frames may hold pointers into components: end them first.
    for (auto& r : m_Routines)
        if (r.handle) r.handle.destroy();
    m_Routines.clear();
}

// ------------------------------------------------------------ objects

void Scene::AdoptObject(std::unique_ptr<SceneObject> o) {
    o->m_SceneSlot = m_Objects.size();
    m_Objects.push_back(std::move(o));
}

// Takes the object out in constant time by moving the last one into its slot, so m_Objects keeps
// no particular order. The caller becomes the owner.
std::unique_ptr<SceneObject> Scene::ReleaseObject(SceneObject* o) {
    size_t slot = o->m_SceneSlot;
    std::unique_ptr<SceneObject> owned = std::move(m_Objects[slot]);
    // Without this test, releasing the last object would go on to write a slot number through the
    // pointer that was just emptied.
    if (slot + 1 != m_Objects.size()) {
        m_Objects[slot] = std::move(m_Objects.back());
        m_Objects[slot]->m_SceneSlot = slot;
    }
    m_Objects.pop_back();
    return owned;
}

void Scene::AddRoot(SceneObject* o) {
    // The flag makes a repeated call harmless and keeps an object from being listed twice.
    if (o->m_IsRoot) return;
    o->m_IsRoot = true;
    m_Roots.push_back(o);
}

void Scene::RemoveRoot(SceneObject* o) {
    if (!o->m_IsRoot) return;
    o->m_IsRoot = false;
    m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), o), m_Roots.end());
}

SceneObject* Scene::CreateObject(const std::string& name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(this, name);
    SceneObject* o = owned.get();
    AdoptObject(std::move(owned));
    // A parent that is destroyed or belongs to another scene is ignored, and the object becomes a
    // root of this scene.
    if (parent && parent->m_Scene == this && !parent->m_Destroyed) {
        o->m_Transform.m_Parent = parent->GetTransform();
        parent->GetTransform()->m_Children.push_back(&o->m_Transform);
        o->m_Transform.MarkDirty();
        o->UpdateActiveInHierarchy(parent->m_ActiveInHierarchy);
    } else {
        AddRoot(o);
        o->UpdateActiveInHierarchy(true);
    }
    return o;
}

SceneObject* Scene::CreateObjectDeferred(const std::string& name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(this, name);
    SceneObject* o = owned.get();
    // Unlike CreateObject, this path leaves the active state alone. The caller fills in components
    // and fields first and then calls FinishConstruction on the topmost object.
    o->m_Constructing = true;
    AdoptObject(std::move(owned));
    if (parent && parent->m_Scene == this) {
        o->m_Transform.m_Parent = parent->GetTransform();
        parent->GetTransform()->m_Children.push_back(&o->m_Transform);
        o->m_Transform.MarkDirty();
    } else {
        AddRoot(o);
    }
    return o;
}

void Scene::FinishConstruction(SceneObject* root) {
    if (!root) return;
    SceneObject* p = root->Parent();
    // A root has no parent to inherit from, so it counts as being under an active one.
    root->FinishConstruction(p ? p->m_ActiveInHierarchy : true);
}

SceneObject* Scene::Find(const std::string& nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    // For "A/B/C" this is "A", and the root's transform is asked for "B/C". Without a slash it is
    // the whole string. If a matching root lacks the rest of the path, the search goes on with
    // later roots of the same name.
    std::string first = nameOrPath.substr(0, slash);
    for (SceneObject* r : m_Roots) {
        if (r->m_Destroyed || r->Name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->GetTransform()->Find(nameOrPath.substr(slash + 1))) return t->GetObject();
    }
    return nullptr;
}

// ------------------------------------------------------------ copies

namespace {
// Lists an object before its children, which InstantiateTree relies on to find the parent's copy
// already made.
void CollectTree(const SceneObject* o, std::vector<const SceneObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->GetTransform()->Children()) CollectTree(c->GetObject(), out);
}
} // namespace

SceneObject* Scene::Instantiate(const SceneObject* original, SceneObject* parent) {
    return InstantiateTree(original, parent, nullptr, nullptr);
}

SceneObject* Scene::Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                                SceneObject* parent) {
    return InstantiateTree(original, parent, &position, &rotation);
}

SceneObject* Scene::InstantiateDeferred(const SceneObject* original, SceneObject* parent) {
    SceneObject* copy = InstantiateTree(original, parent, nullptr, nullptr, false);
    // Replaces the "(Clone)" name given by InstantiateTree. The copy is still unfinished, so the
    // caller has to call FinishConstruction on it.
    if (copy) copy->SetName(original->Name());
    return copy;
}

// Copies in stages: objects with their transforms, then components, then field values, then the
// final pose, and waking last. With finish false the waking is left to the caller.
SceneObject* Scene::InstantiateTree(const SceneObject* original, SceneObject* parent, const Vector3* position,
                                    const Quaternion* rotation, bool finish) {
    if (!Alive(original)) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    // An unusable parent is dropped rather than reported, so the copy becomes a root and is placed
    // as one below.
    if (parent && (!Alive(parent) || parent->m_Scene != this)) parent = nullptr;
    std::vector<const SceneObject*> tree;
    // The tree is gathered before the first copy exists, so a copy placed somewhere under its own
    // original does not copy itself again.
    CollectTree(original, tree);
    ReferenceMap map;
    std::vector<SceneObject*> copies;
    copies.reserve(tree.size());
    for (const SceneObject* src : tree) {
        // The parent always precedes the child in tree, so at() finds its copy; only the top
        // object takes the requested parent.
        SceneObject* dstParent = src == original ? parent : map.objects.at(src->Parent());
        SceneObject* dst = CreateObjectDeferred(src == original ? src->Name() + "(Clone)" : src->Name(), dstParent);
        dst->m_Tag = src->m_Tag;
        dst->m_Layer = src->m_Layer;
        dst->m_ActiveSelf = src->m_ActiveSelf;
        const Transform* st = src->GetTransform();
        dst->m_Transform.m_LocalPosition = st->LocalPosition();
        dst->m_Transform.m_LocalRotation = st->LocalRotation();
        dst->m_Transform.m_LocalScale = st->LocalScale();
        dst->m_Transform.MarkDirty();
        map.objects[src] = dst;
        copies.push_back(dst);
    }
    // Components first (so references between them can be mapped), then fields.
    std::vector<std::pair<Component*, Component*>> pairs;
    for (size_t i = 0; i < tree.size(); ++i) {
        for (const auto& c : tree[i]->Components()) {
            if (c->m_Destroyed) continue;
            const ComponentType* type = TypeRegistry::Of(*c);
            if (!type) {
                Log::Error("Cannot copy component {0} on {1}: its type is not registered", c->TypeName(),
                           tree[i]->Name());
                continue;
            }
            std::unique_ptr<Component> fresh = type->create();
            fresh->m_Enabled = c->m_Enabled;
            Component* dst = copies[i]->AddComponent(std::move(fresh));
            map.components[c.get()] = dst;
            pairs.emplace_back(c.get(), dst);
        }
    }
    // Values travel through a FieldNode: written from the source, passed through the reference
    // map, then read into the copy. As the map is complete by now, a component may refer to one
    // that comes later in the tree.
    for (auto& [src, dst] : pairs) {
        FieldNode node = WriteFields(*src);
        map.Apply(node);
        FieldReader reader(node, "", "", nullptr, false);
        dst->Fields(reader);
    }
    SceneObject* root = copies.front();
    root->m_SourceTemplate = const_cast<SceneObject*>(original);
    // Under a parent the copied local pose stays as it is and is now relative to that parent.
    if (!parent) {
        // A root copy takes the original's world pose.
        root->m_Transform.m_LocalPosition = original->GetTransform()->Position();
        root->m_Transform.m_LocalRotation = original->GetTransform()->Rotation();
        root->m_Transform.MarkDirty();
    }
    // Place the copy before it wakes so that Awake sees its final pose.
    if (position) root->m_Transform.SetPosition(*position);
    if (rotation) root->m_Transform.SetRotation(*rotation);
    if (finish) FinishConstruction(root);
    return root;
}

// ------------------------------------------------------------ components

const uint8_t Scene::PHASE_HOOK[PHASE_COUNT] = {Component::HOOK_FIXED, Component::HOOK_UPDATE, Component::HOOK_LATE};

void Scene::Register(Component* c) {
    // The index is the component's slot in m_Behaviours. Releasing a component empties its slot
    // instead of erasing it, so the indexes of the others stay right.
    c->m_OrderIndex = static_cast<int>(m_Behaviours.size());
    m_Behaviours.push_back(c);
    for (int p = 0; p < PHASE_COUNT; ++p)
        if (!(c->m_EmptyHooks & PHASE_HOOK[p])) m_Phases[p].push_back(c);
    // Stale type lists need no update here, because the next query rebuilds them from
    // m_Behaviours, which already holds c.
    if (!m_TypeListsStale)
        for (TypeList& l : m_TypeLists)
            if (l.isA(c)) l.items.push_back(c);
}

// A type's list is built at its first query and then kept up by Register. Removals only set the
// stale flag, so many of them cost one rebuild at the next query.
const std::vector<Component*>& Scene::ComponentsOfType(const std::type_info& type, bool (*isA)(Component*)) const {
    if (m_TypeListsStale) {
        m_TypeListsStale = false;
        for (TypeList& l : m_TypeLists) {
            l.items.clear();
            for (Component* c : m_Behaviours)
                if (c && l.isA(c)) l.items.push_back(c);
        }
    }
    for (const TypeList& l : m_TypeLists)
        if (l.type == &type || *l.type == type) return l.items;
    m_TypeLists.push_back({&type, isA, {}});
    TypeList& l = m_TypeLists.back();
    for (Component* c : m_Behaviours)
        if (c && isA(c)) l.items.push_back(c);
    return l.items;
}

void Scene::RebuildPhases() {
    m_PhasesStale = false;
    m_PhaseDead = 0;
    for (int p = 0; p < PHASE_COUNT; ++p) {
        std::vector<Component*>& list = m_Phases[p];
        list.clear();
        for (Component* c : m_Behaviours)
            if (c && !(c->m_EmptyHooks & PHASE_HOOK[p])) list.push_back(c);
    }
}

// Runs one hook on the listed components that are enabled and started. The rebuild test allows
// some dead entries: with 100 update entries the limit is 164, so 20 dead ones (160) are tolerated
// and 21 (168) trigger it.
template <Scene::Phase P> void Scene::RunPhase() {
    // Lists are pruned once enough entries have nothing left to do here.
    if (m_PhaseDead * 8 > m_Phases[PHASE_UPDATE].size() + 64) RebuildPhases();
    const std::vector<Component*>& list = m_Phases[P];
    // Components added meanwhile wait for the next pass, as they always have.
    const size_t n = list.size();
    // Access is by index because a hook may register components, and the list may then move in
    // memory.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->m_EnabledCalled || !c->m_Started || (c->m_EmptyHooks & PHASE_HOOK[P])) continue;
        // Something was destroyed since the lists were made: skip what is no longer ours.
        if (m_PhasesStale && !Listed(c)) continue;
        if constexpr (P == PHASE_FIXED) c->FixedUpdate();
        else if constexpr (P == PHASE_UPDATE) c->Update();
        else c->LateUpdate();
    }
}

// Removes a component from the scene's lists, either because it dies (to is null) or because it
// moves to the scene `to`. The component itself stays with its owner.
void Scene::ReleaseComponent(Component* c, Scene* to) {
    if (Listed(c)) {
        // The slot is emptied, not erased, so that loops over m_Behaviours and the other
        // components' indexes are undisturbed. ProcessDestroyed closes the gaps later.
        m_Behaviours[c->m_OrderIndex] = nullptr;
        ++m_NullBehaviours;
        if (!m_TypeLists.empty()) m_TypeListsStale = true;
        if (to) {
            // It lives on in the other scene, which may free it before this
            // one: no entry may be left behind.
            for (auto& list : m_Phases) list.erase(std::remove(list.begin(), list.end(), c), list.end());
        } else {
            m_PhasesStale = true; // it stays in this scene's graves until then
            ++m_PhaseDead;
        }
    }
    m_PendingStart.erase(std::remove(m_PendingStart.begin(), m_PendingStart.end(), c), m_PendingStart.end());
    for (auto& r : m_Routines)
        if (r.owner == c && r.handle) {
            if (to) to->m_Routines.push_back({c, r.handle});
            else r.handle.destroy();
            // Only the handle is cleared, as RunRoutines may be walking this list by index; it
            // drops empty entries at the end of its pass.
            r.handle = {};
        }
}

void Scene::QueueStart(Component* c) {
    // The queued flag keeps a component from waiting twice when it is enabled repeatedly before
    // its Start.
    if (c->m_Started || c->m_StartQueued) return;
    c->m_StartQueued = true;
    m_PendingStart.push_back(c);
}

// Adds or removes an object under its current tag, with SIZE_MAX in m_TagSlot meaning not indexed.
// A change of tag must remove the object first, since the list is looked up by m_Tag.
void Scene::IndexTag(SceneObject* o, bool add) {
    if (add) {
        if (o->m_TagSlot != SIZE_MAX) return;
        auto& list = m_TagIndex[o->m_Tag];
        o->m_TagSlot = list.size();
        list.push_back(o);
    } else {
        if (o->m_TagSlot == SIZE_MAX) return;
        auto& list = m_TagIndex[o->m_Tag];
        size_t slot = o->m_TagSlot;
        if (slot < list.size() && list[slot] == o) {
            // The last entry fills the gap: removing A from A, B, C leaves C, B, and C gets slot
            // 0. If o is itself the last entry, the reset below overwrites the slot written here.
            list[slot] = list.back();
            list[slot]->m_TagSlot = slot;
            list.pop_back();
        }
        o->m_TagSlot = SIZE_MAX;
    }
}

const std::vector<SceneObject*>& Scene::FindObjectsWithTag(const std::string& tag) const {
    // Gives unknown tags a lasting list to refer to without adding an entry to the index.
    static const std::vector<SceneObject*> empty;
    auto it = m_TagIndex.find(tag);
    return it == m_TagIndex.end() ? empty : it->second;
}

SceneObject* Scene::FindWithTag(const std::string& tag) const {
    const auto& list = FindObjectsWithTag(tag);
    // Removals reorder the list, so this is not necessarily the object that was tagged first.
    return list.empty() ? nullptr : list.front();
}

// ------------------------------------------------------------ lifecycle

void Scene::SetRunning(bool running) {
    if (m_Running == running) return;
    m_Running = running;
    if (!running) return;
    // Wake everything that is already active, top-down in hierarchy order.
    std::vector<SceneObject*> roots = m_Roots;
    std::vector<SceneObject*> stack;
    // Pushed in reverse so that the first root is popped first; children are handled the same way
    // below.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->m_Destroyed || !o->m_ActiveInHierarchy) continue;
        o->ActivateComponents();
        // Read after the components woke, so children that they created under this object are
        // visited too.
        const auto& ch = o->GetTransform()->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->GetObject());
    }
}

void Scene::RunPendingStarts() {
    // A Start may create components that queue their own, so the loop goes on until no new ones
    // appear.
    while (!m_PendingStart.empty()) {
        // The two lists trade places, so both keep their room between frames.
        std::vector<Component*> batch;
        batch.swap(m_StartBatch);
        batch.clear();
        batch.swap(m_PendingStart);
        for (Component* c : batch) {
            c->m_StartQueued = false;
            if (c->m_Destroyed || c->m_Started) continue;
            if (!c->m_EnabledCalled) continue; // queued again when enabled
            // Set before the call, so that QueueStart refuses the component if it is enabled again
            // from within its own Start.
            c->m_Started = true;
            c->Start();
        }
        batch.clear();
        m_StartBatch.swap(batch);
    }
}

void Scene::RunFixedUpdate() { RunPhase<PHASE_FIXED>(); }
void Scene::RunUpdate() { RunPhase<PHASE_UPDATE>(); }
void Scene::RunLateUpdate() { RunPhase<PHASE_LATE>(); }

void Scene::ForEachActiveComponent(const std::function<void(Component*)>& fn) const {
    // The count is taken once, so components that fn adds are not visited.
    size_t n = m_Behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_Behaviours[i];
        if (c && c->m_EnabledCalled) fn(c);
    }
}

// ------------------------------------------------------------ destruction

void Scene::Destroy(SceneObject* o) {
    if (!Alive(o) || o->m_DestroyPending) return;
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        // The whole subtree is marked, yet only its top is queued, since DestroyNow walks down
        // itself. A later Destroy on a child then returns at once.
        s->m_DestroyPending = true;
        for (Transform* c : s->GetTransform()->Children()) stack.push_back(c->GetObject());
    }
    o->m_Scene->m_DestroyQueue.push_back(o);
}

void Scene::Destroy(Component* c) {
    if (!Alive(c) || c->m_DestroyPending || !c->m_Object) return;
    c->m_DestroyPending = true;
    c->m_Object->m_Scene->m_DestroyComponentQueue.push_back(c);
}

void Scene::DestroyImmediate(SceneObject* o) {
    if (!Alive(o)) return;
    DestroyNow(o);
}

// Destroys a whole tree at once: OnDisable for all of it, then OnDestroy from the top down, and
// only then the removal from the scene's lists.
void Scene::DestroyNow(SceneObject* o) {
    if (o->m_Destroyed) return;
    if (o->m_Scene != this) {
        // Lists and graves belong to the owning scene, so the work is handed to it.
        o->m_Scene->DestroyNow(o);
        return;
    }
    // Deactivate (OnDisable) the whole tree first.
    if (o->m_ActiveInHierarchy) {
        o->m_ActiveSelf = false;
        o->UpdateActiveInHierarchy(false);
    }
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        tree.push_back(s);
        const auto& ch = s->GetTransform()->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->GetObject());
    }
    for (SceneObject* s : tree) {
        // The size is read again each time because OnDestroy may add components to the object.
        for (size_t i = 0; i < s->m_Components.size(); ++i) {
            Component* c = s->m_Components[i].get();
            if (c->m_Awoken && !c->m_Destroyed) {
                c->m_Destroyed = true; // before OnDestroy, so it cannot be re-entered
                c->OnDestroy();
            }
            // A component that never woke gets no OnDestroy but is still marked as dead.
            c->m_Destroyed = true;
        }
    }
    o->m_Transform.DetachFromParent();
    RemoveRoot(o);
    // A separate pass, so that during each OnDestroy above the scene still owns the tree's
    // objects.
    for (SceneObject* s : tree) {
        IndexTag(s, false);
        for (auto& c : s->m_Components) ReleaseComponent(c.get(), nullptr);
        s->m_Destroyed = true;
        // The object may have moved to another scene during OnDestroy.
        if (s->m_Scene == this) m_GraveObjects.push_back(ReleaseObject(s));
    }
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->m_Destroyed) return;
    if (c->m_EnabledCalled) {
        // Cleared before the call, so a nested destruction cannot run OnDisable a second time.
        c->m_EnabledCalled = false;
        c->OnDisable();
    }
    bool awoken = c->m_Awoken;
    c->m_Destroyed = true;
    if (awoken) c->OnDestroy();
    ReleaseComponent(c, nullptr);
    SceneObject* o = c->m_Object;
    auto& list = o->m_Components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            // Ownership moves to the graves before the erase, which would otherwise free a
            // component that others may still point at.
            m_GraveComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void Scene::ProcessDestroyed() {
    // Hooks may queue further destructions. Each round swaps the queues into local lists, so new
    // entries do not disturb the running loops and are handled in the next round.
    while (!m_DestroyQueue.empty() || !m_DestroyComponentQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(m_DestroyComponentQueue);
        for (Component* c : comps) DestroyComponentNow(c);
        std::vector<SceneObject*> objs;
        objs.swap(m_DestroyQueue);
        for (SceneObject* o : objs) DestroyNow(o);
    }
    // Closes the gaps once they exceed 64 and make up more than half of the slots: of 200 slots,
    // 101 empty ones are enough and 100 are not.
    if (m_NullBehaviours > 64 && m_NullBehaviours * 2 > m_Behaviours.size()) {
        std::vector<Component*> kept;
        kept.reserve(m_Behaviours.size() - m_NullBehaviours);
        for (Component* c : m_Behaviours)
            if (c) {
                // The index has to follow the new position, because ReleaseComponent uses it to
                // find the slot to empty.
                c->m_OrderIndex = static_cast<int>(kept.size());
                kept.push_back(c);
            }
        m_Behaviours.swap(kept);
        m_NullBehaviours = 0;
    }
}

// ------------------------------------------------------------ routines

namespace {
// The routine being executed right now, or empty. StopRoutines needs it to avoid destroying a
// frame that is still on the call stack.
Routine::Handle g_RunningRoutine;
}

// Runs the routine at once up to its first wait. One that finishes without waiting is destroyed
// here and never listed.
void Scene::AddRoutine(Component* owner, Routine::Handle h) {
    // A routine may start another one, so the outer handle is kept and put back afterwards.
    Routine::Handle outer = g_RunningRoutine;
    g_RunningRoutine = h;
    h.resume();
    g_RunningRoutine = outer;
    if (h.done()) {
        h.destroy();
        return;
    }
    m_Routines.push_back({owner, h});
}

void Scene::StopRoutines(Component* owner) {
    for (auto& r : m_Routines) {
        if (r.owner != owner || !r.handle) continue;
        if (r.handle == g_RunningRoutine) {
            // Cannot destroy a frame that is executing; it ends at its next wait.
            r.handle.promise().waitKind = WaitKind::None;
            // A missing owner marks the entry as stopped; RunRoutines destroys the frame once
            // control is back there.
            r.owner = nullptr;
            continue;
        }
        r.handle.destroy();
        r.handle = {};
    }
}

size_t Scene::RoutineCount() const {
    size_t n = 0;
    for (const auto& r : m_Routines)
        if (r.handle && r.owner) ++n;
    return n;
}

void Scene::RunRoutines() {
    const TimeState& t = Time::State();
    // Routines started during this pass lie beyond n and are not looked at before the next one.
    size_t n = m_Routines.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, since resuming may add routines and move the vector; the entry is fetched again
        // by index afterwards.
        RoutineEntry e = m_Routines[i];
        if (!e.handle) continue;
        if (!e.owner) {
            // Stopped while it was running.
            e.handle.destroy();
            m_Routines[i].handle = {};
            continue;
        }
        auto& p = e.handle.promise();
        // Holds for every kind of wait: one begun in frame 10 has waitFrame 11, so even a wait of
        // zero seconds does not resume in frame 10.
        if (t.frameCount < p.waitFrame) continue;
        bool ready = true;
        // The small tolerance keeps rounding in the clock sums from delaying a due routine by a
        // frame.
        if (p.waitKind == WaitKind::GameSeconds) ready = t.gameTime + 1e-9 >= p.waitUntil;
        else if (p.waitKind == WaitKind::RealSeconds) ready = t.realTime + 1e-9 >= p.waitUntil;
        if (!ready) continue;
        g_RunningRoutine = e.handle;
        e.handle.resume();
        g_RunningRoutine = {};
        // The entry may have been stopped (owner cleared) while running.
        RoutineEntry& now = m_Routines[i];
        if (e.handle.done() || !now.owner) {
            e.handle.destroy();
            now.handle = {};
        }
    }
    // Emptied entries are removed after the loop, so that the indexes used in it stay valid.
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(),
                                    [](const RoutineEntry& r) { return !r.handle; }),
                     m_Routines.end());
}

} // namespace engine
