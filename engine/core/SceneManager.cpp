/*
 * Keeps one replaceable active scene beside a persistent scene that runs from the start. Load
 * requests are only recorded, and EndOfFrame does the work: Build fills a fresh scene, then
 * Activate tears down the old one and starts the new one. A scene is built before anything is torn
 * down, so a failed build leaves the current scene in place. Background loads take the same path,
 * split over at least two EndOfFrame calls.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager()
    : m_Persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      m_Templates(std::make_unique<Scene>("Templates")) {
    m_Persistent->SetRunning(true);
}

// Tears down while the members still exist, so hooks that run during it can still use the manager.
SceneManager::~SceneManager() { UnloadAll(); }

// A name already in the list keeps its index and gets the new builder, so indices handed out
// earlier stay valid.
int SceneManager::AddToBuildList(const std::string& name, Builder builder) {
    int existing = BuildIndexOf(name);
    if (existing >= 0) {
        m_Build[existing].builder = std::move(builder);
        return existing;
    }
    m_Build.push_back({name, std::move(builder)});
    return static_cast<int>(m_Build.size()) - 1;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < m_Build.size(); ++i)
        if (m_Build[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_Build.size() ? m_Build[index].name : std::string();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out{m_Persistent.get()};
    if (m_Active) out.push_back(m_Active.get());
    return out;
}

// Without an active scene the result is 1 and out[1] is left unset, so read only the first n
// entries.
int SceneManager::LoadedScenes(Scene* (&out)[2]) const {
    int n = 0;
    out[n++] = m_Persistent.get();
    if (m_Active) out[n++] = m_Active.get();
    return n;
}

void SceneManager::UnloadScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // Copied because destroying a root can change the scene's own list during the loop.
    std::vector<SceneObject*> roots = scene->RootObjects();
    for (SceneObject* r : roots) scene->DestroyImmediate(r);
    scene->ProcessDestroyed();
}

// The active scene goes first, so its objects can still reach persistent ones during teardown. The
// persistent scene itself stays, only emptied.
void SceneManager::UnloadAll() {
    UnloadScene(std::move(m_Active));
    if (m_Persistent) {
        std::vector<SceneObject*> roots = m_Persistent->RootObjects();
        for (SceneObject* r : roots) m_Persistent->DestroyImmediate(r);
    }
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    // Moving into the parameter empties m_Active first, so ActiveScene() is null while the old
    // objects are destroyed. The old scene is gone before the new one starts to run.
    UnloadScene(std::move(m_Active));
    m_Active = std::move(scene);
    m_Active->SetRunning(true);
}

Scene* SceneManager::CreateScene(const std::string& name) {
    Activate(std::make_unique<Scene>(name, BuildIndexOf(name)));
    return m_Active.get();
}

std::unique_ptr<Scene> SceneManager::Build(int index) {
    auto scene = std::make_unique<Scene>(m_Build[index].name, index);
    // An entry without a builder gives an empty scene, which counts as success. The caller must
    // have checked the index.
    bool ok = m_Build[index].builder ? m_Build[index].builder(*scene) : true;
    if (!ok) {
        Log::Error("Scene '{0}' could not be loaded", m_Build[index].name);
        return nullptr;
    }
    return scene;
}

bool SceneManager::LoadScene(const std::string& name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{0}' couldn't be loaded because it has not been added to the build list", name);
        return false;
    }
    return LoadScene(index);
}

bool SceneManager::LoadScene(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_Build.size()) {
        Log::Error("Scene with build index {0} couldn't be loaded because it is not in the build list", index);
        return false;
    }
    // There is one slot, so the last request in a frame wins. True means the request was accepted;
    // a build failure shows up only in the log.
    m_PendingLoad = index;
    Engine* e = Engine::Current();
    if (!e || !e->InFrame()) EndOfFrame(false);
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{0}' couldn't be loaded because it has not been added to the build list", name);
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_Build.size()) {
        Log::Error("Scene with build index {0} couldn't be loaded because it is not in the build list", index);
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->m_Name = m_Build[index].name;
    load->m_Index = index;
    // Nothing is built yet. The manager shares the load with the caller until it is done or has
    // failed.
    m_Async.push_back(load);
    return load;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (!Alive(object)) return;
    if (object->Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects ({0})", object->Name());
        return;
    }
    object->MoveToScene(m_Persistent.get());
}

void SceneManager::EndOfFrame(bool) {
    if (m_PendingLoad >= 0) {
        int index = m_PendingLoad;
        // Cleared before building, so a request made during the build or activation is not wiped.
        m_PendingLoad = -1;
        if (auto scene = Build(index)) Activate(std::move(scene));
    }
    // Background loads: build in the frame after the request, then wait for
    // activation to be allowed; activate at the end of a frame.
    for (size_t i = 0; i < m_Async.size(); ++i) {
        // Holds its own reference and loops by index, because building or activating may add loads
        // and move the vector's storage.
        auto load = m_Async[i];
        if (load->m_Stage == 0) {
            load->m_Scene = Build(load->m_Index);
            if (!load->m_Scene) {
                load->m_Failed = true;
                // A failed load also counts as done, so code waiting on IsDone() ends; its
                // progress stays 0.
                load->m_Done = true;
                load->m_Stage = 2;
                continue;
            }
            load->m_Progress = 0.9f;
            // Activation is tested in the other branch, so it comes at the next call at the
            // earliest: progress is 0.9 after one call and 1 after the second, if allowed.
            load->m_Stage = 1;
        } else if (load->m_Stage == 1 && load->allowSceneActivation) {
            Activate(std::move(load->m_Scene));
            load->m_Progress = 1.0f;
            load->m_Done = true;
            load->m_Stage = 2;
        }
    }
    std::erase_if(m_Async, [](const std::shared_ptr<SceneLoad>& l) { return l->m_Stage == 2; });
}

} // namespace engine
