#pragma once
// The build list of scenes (index <-> name), loading a scene at once or in
// the background, the scene of objects that survive loads, and a scene
// that holds object templates made in code.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// A background load. Progress runs from 0 to 0.9 while the scene is built
// and holds at 0.9 while activation is not allowed; it is 1 once the new
// scene has replaced the old one.
class SceneLoad {
public:
    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }
    bool Failed() const { return m_Failed; }
    bool allowSceneActivation = true;
    const std::string& SceneName() const { return m_Name; }

private:
    friend class SceneManager;
    std::string m_Name;
    int m_Index = -1;
    float m_Progress = 0.0f;
    bool m_Done = false;
    bool m_Failed = false;
    int m_Stage = 0; // 0 queued, 1 built (waiting), 2 done
    std::unique_ptr<Scene> m_Scene;
};

class SceneManager {
public:
    // Fills a fresh scene (not yet running). Returns false on failure, after
    // logging what went wrong.
    using Builder = std::function<bool(Scene&)>;

    SceneManager();
    ~SceneManager();

    // Appends a scene to the build list and returns its build index.
    int AddToBuildList(const std::string& name, Builder builder);
    int BuildIndexOf(const std::string& name) const;
    std::string NameOf(int buildIndex) const;
    size_t BuildCount() const { return m_Build.size(); }

    // The scene new objects go to; null before the first load.
    Scene* ActiveScene() const { return m_Active.get(); }
    // Objects moved here survive scene loads.
    Scene& PersistentScene() { return *m_Persistent; }
    // Never runs: holds object templates built in code.
    Scene& TemplateScene() { return *m_Templates; }
    // The running scenes: the persistent one and the active one.
    std::vector<Scene*> LoadedScenes() const;
    // The same without allocating: fills `out` and returns how many.
    int LoadedScenes(Scene* (&out)[2]) const;

    // Creates an empty running scene and makes it the active one, replacing
    // the current one (used by tests and tools).
    Scene* CreateScene(const std::string& name);

    // Loads at the end of the current frame (at once outside a frame).
    // Unknown scenes log an error and change nothing.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);

    // Moves a root object (with its children) to the persistent scene.
    void DontDestroyOnLoad(SceneObject* object);

    // Called by the engine at the end of each frame.
    void EndOfFrame(bool inFrame);
    // Destroys every running scene's objects (OnDisable, OnDestroy).
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::unique_ptr<Scene> Build(int index);
    void Activate(std::unique_ptr<Scene> scene);
    void UnloadScene(std::unique_ptr<Scene> scene);

    std::vector<Entry> m_Build;
    std::unique_ptr<Scene> m_Active;
    std::unique_ptr<Scene> m_Persistent;
    std::unique_ptr<Scene> m_Templates;
    int m_PendingLoad = -1;
    std::vector<std::shared_ptr<SceneLoad>> m_Async;
};

} // namespace engine
