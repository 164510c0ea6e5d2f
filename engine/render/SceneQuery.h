#pragma once
// Internal to the renderer: components of a type across the running scenes
// (persistent first, then active) without allocating.

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine::render_detail {

template <class T>
void CollectComponents(std::vector<T*>& out) {
    out.clear();
    Engine* e = Engine::Current();
    if (!e) return;
    SceneManager& sm = e->Scenes();
    Scene* persistent = &sm.PersistentScene();
    if (persistent->IsRunning()) persistent->FindComponents<T>(out);
    Scene* active = sm.ActiveScene();
    if (active && active != persistent && active->IsRunning()) active->FindComponents<T>(out);
}

template <class T>
T* FirstComponent() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    SceneManager& sm = e->Scenes();
    if (sm.PersistentScene().IsRunning())
        if (T* t = sm.PersistentScene().FindComponent<T>()) return t;
    Scene* active = sm.ActiveScene();
    return active && active->IsRunning() ? active->FindComponent<T>() : nullptr;
}

// Stable insertion sort: the lists are short (cameras, canvases) and, unlike
// std::stable_sort, it never allocates.
template <class T, class Less>
void StableSortSmall(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i) {
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    }
}

} // namespace engine::render_detail
