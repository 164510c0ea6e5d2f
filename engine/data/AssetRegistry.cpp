/*
 * Turns asset paths into shared assets, template roots and file names, from one state behind a
 * single mutex. Look-ups answer from a cache first; on a miss the code registered for the longest
 * matching prefix makes the asset or template, and templates fall back to a JSON file. Templates
 * are cached as raw pointers to objects a scene holds, so each cached root is checked against the
 * live scenes before it is handed out, except while its own path is still loading.
 */
#include "engine/data/AssetRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace detail {
// In SceneFile.cpp: loads a template for the registry. `onRoot` is called as
// soon as the root exists, so that templates referring back to a template
// still being loaded get its root.
SceneObject* LoadTemplateForRegistry(const std::string& file, Scene& into, std::string& error,
                                     const std::function<void(SceneObject*)>& onRoot);
} // namespace detail

namespace fs = std::filesystem;

namespace {

// The id and scene are noted beside the pointer so that StillValid can recognise an entry whose
// object is gone.
struct TemplateEntry {
    SceneObject* root = nullptr;
    uint64_t id = 0;
    Scene* scene = nullptr;
};

struct State {
    // Recursive because factories, builders and the template loader run with the lock held and may
    // call back into the registry; GetTemplate itself reaches AssetsRoot, which locks again.
    std::recursive_mutex mutex;
    std::string root;
    bool rootSet = false;
    std::map<std::string, AssetPtr> assets;
    std::vector<std::pair<std::string, AssetRegistry::Factory>> factories;
    std::map<std::string, TemplateEntry> templates;
    std::vector<std::pair<std::string, AssetRegistry::TemplateBuilder>> builders;
    // Template paths whose builder or loader is running right now; GetTemplate uses it to stop a
    // template that asks for itself from recursing without end.
    std::set<std::string> loading;
};

State& S() {
    static State s;
    return s;
}

// A non-empty environment variable wins without a check that the folder exists. Otherwise five
// folders are tried, the executable's own first: for /opt/game/build/bin/x these are bin, build,
// game, opt and the file system root, each with "assets" appended.
std::string FindDefaultRoot() {
    if (const char* env = std::getenv("AERODUEL_ROOT"); env && *env) return (fs::path(env) / "assets").string();
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path dir = ec ? fs::current_path(ec) : exe.parent_path();
    for (int level = 0; level < 5 && !dir.empty(); ++level) {
        fs::path candidate = dir / "assets";
        if (fs::is_directory(candidate, ec)) return candidate.string();
        // The file system root is its own parent, so the climb ends here.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return "assets";
}

// Whether a cached template still names a live root of the current engine.
// The pointer is only followed once it is found among a live scene's roots.
bool StillValid(const TemplateEntry& e) {
    Engine* engine = Engine::Current();
    if (!engine || !e.root) return false;
    SceneManager& sm = engine->Scenes();
    std::vector<Scene*> scenes{&sm.TemplateScene(), &sm.PersistentScene()};
    if (sm.ActiveScene()) scenes.push_back(sm.ActiveScene());
    for (Scene* s : scenes) {
        // e.scene is only compared, never followed, because that scene may no longer exist.
        if (s != e.scene) continue;
        const auto& roots = s->RootObjects();
        if (std::find(roots.begin(), roots.end(), e.root) == roots.end()) return false;
        // A new object can sit at the address of a destroyed one; the instance id tells them
        // apart.
        return e.root->InstanceId() == e.id && !e.root->IsDestroyed();
    }
    return false;
}

} // namespace

// Setting the folder also keeps AssetsRoot from searching for a default. Assets and templates
// already cached stay as they are.
void AssetRegistry::SetAssetsRoot(const std::string& dir) {
    std::lock_guard lock(S().mutex);
    S().root = dir;
    S().rootSet = true;
}

std::string AssetRegistry::AssetsRoot() {
    std::lock_guard lock(S().mutex);
    if (!S().rootSet) {
        S().root = FindDefaultRoot();
        S().rootSet = true;
    }
    return S().root;
}

// "Assets/Maps/Sea" becomes <root>/Maps/Sea.json; a path without the leading "Assets/" is taken
// relative to the root as well.
std::string AssetRegistry::FileOf(const std::string& assetPath) {
    std::string rel = assetPath;
    if (rel.rfind("Assets/", 0) == 0) rel = rel.substr(7);
    // An asset path names a file inside the assets folder, never one outside
    // it: no absolute paths, no "..". Such a path names no file.
    const fs::path relative(rel);
    if (relative.is_absolute() || relative.has_root_name()) return {};
    // Whole path parts are compared, so a name that merely contains two dots, such as "a..b", is
    // accepted.
    for (const fs::path& part : relative)
        if (part == "..") return {};
    return (fs::path(AssetsRoot()) / (rel + ".json")).string();
}

std::string AssetRegistry::DisplayName(const std::string& file) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(AssetsRoot(), ec);
    if (ec) return file;
    fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return file;
    // The comparison goes part by part, not by character: with the root /g/assets,
    // /g/assets/Maps/Sea.json is shown as assets/Maps/Sea.json, while /g/assets2/Sea.json counts
    // as outside.
    auto [r, fi] = std::mismatch(root.begin(), root.end(), f.begin(), f.end());
    if (r != root.end() || fi == f.end()) return file;
    fs::path rel;
    for (; fi != f.end(); ++fi) rel /= *fi;
    return "assets/" + rel.generic_string();
}

void AssetRegistry::Register(const std::string& path, AssetPtr asset) {
    std::lock_guard lock(S().mutex);
    if (asset) asset->SetAssetPath(path);
    // A null asset is stored too, and Find then returns null for this path without asking a
    // factory.
    S().assets[path] = std::move(asset);
}

// A repeated prefix replaces its factory, but assets the old one made stay cached.
void AssetRegistry::RegisterAssetFactory(const std::string& prefix, Factory factory) {
    std::lock_guard lock(S().mutex);
    for (auto& f : S().factories)
        if (f.first == prefix) {
            f.second = std::move(factory);
            return;
        }
    S().factories.emplace_back(prefix, std::move(factory));
}

AssetPtr AssetRegistry::Find(const std::string& path) {
    std::lock_guard lock(S().mutex);
    auto it = S().assets.find(path);
    if (it != S().assets.end()) return it->second;
    // Longest matching prefix wins.
    const Factory* best = nullptr;
    // With the prefixes "mesh:" and "mesh:hud/", the path "mesh:hud/Dot" goes to the second
    // factory, which receives "Dot".
    size_t bestLen = 0;
    for (const auto& f : S().factories)
        if (path.rfind(f.first, 0) == 0 && f.first.size() >= bestLen && f.second) {
            best = &f.second;
            bestLen = f.first.size();
        }
    if (!best) return nullptr;
    AssetPtr made = (*best)(path.substr(bestLen));
    // A failure is not cached, so the next look-up asks the factory again.
    if (!made) return nullptr;
    made->SetAssetPath(path);
    S().assets[path] = made;
    return made;
}

SceneObject* AssetRegistry::GetTemplate(const std::string& path) {
    std::string error;
    SceneObject* t = GetTemplate(path, error);
    if (!t) Log::Error(error);
    return t;
}

SceneObject* AssetRegistry::GetTemplate(const std::string& path, std::string& error) {
    std::lock_guard lock(S().mutex);
    auto it = S().templates.find(path);
    if (it != S().templates.end()) {
        if (StillValid(it->second)) return it->second.root;
        // A stale entry is dropped so that the template is made afresh, but not during its own
        // load, when the branch below still needs it.
        if (!S().loading.count(path)) S().templates.erase(it);
    }
    if (S().loading.count(path)) {
        // Referred to while its own file loads: the root exists already.
        it = S().templates.find(path);
        if (it != S().templates.end()) return it->second.root;
        error = "template \"" + path + "\" refers to itself before it exists";
        return nullptr;
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        error = "cannot load template \"" + path + "\": no engine is running";
        return nullptr;
    }
    const TemplateBuilder* builder = nullptr;
    size_t builderLen = 0;
    for (const auto& b : S().builders)
        if (path.rfind(b.first, 0) == 0 && b.first.size() >= builderLen && b.second) {
            builder = &b.second;
            builderLen = b.first.size();
        }
    if (builder) {
        // Registering another builder can reallocate the list and leave `builder` dangling, hence
        // the copy.
        TemplateBuilder build = *builder; // the builder may register others
        S().loading.insert(path);
        SceneObject* built = build(path);
        S().loading.erase(path);
        // A null or destroyed result is no error: the search goes on to the JSON file.
        if (Alive(built)) {
            S().templates[path] = {built, built->InstanceId(), built->GetScene()};
            return built;
        }
    }
    Scene& scene = engine->Scenes().TemplateScene();
    S().loading.insert(path);
    std::string loadError;
    SceneObject* root = detail::LoadTemplateForRegistry(FileOf(path), scene, loadError, [&](SceneObject* r) {
        // Stored before the load has finished, so a nested request for this path finds the root
        // above.
        S().templates[path] = {r, r->InstanceId(), &scene};
    });
    S().loading.erase(path);
    if (!root) {
        // The callback may have stored a root before the load failed; that entry must not remain.
        S().templates.erase(path);
        error = "cannot load template \"" + path + "\": " + loadError;
        return nullptr;
    }
    return root;
}

void AssetRegistry::RegisterTemplate(const std::string& path, SceneObject* root) {
    std::lock_guard lock(S().mutex);
    if (!Alive(root)) {
        Log::Error("RegisterTemplate(\"{0}\"): the object is null or destroyed", path);
        return;
    }
    S().templates[path] = {root, root->InstanceId(), root->GetScene()};
}

void AssetRegistry::RegisterTemplateBuilder(const std::string& prefix, TemplateBuilder builder) {
    std::lock_guard lock(S().mutex);
    for (auto& b : S().builders)
        if (b.first == prefix) {
            b.second = std::move(builder);
            return;
        }
    S().builders.emplace_back(prefix, std::move(builder));
}

std::string AssetRegistry::TemplatePathOf(const SceneObject* root) {
    std::lock_guard lock(S().mutex);
    if (!root) return {};
    // A linear search in path order, so a root registered under two paths is reported by the one
    // that sorts first.
    for (const auto& [path, e] : S().templates)
        if (e.root == root && StillValid(e)) return path;
    return {};
}

// Only the registry's records go: template objects stay in their scenes, and the assets root is
// kept.
void AssetRegistry::Clear() {
    std::lock_guard lock(S().mutex);
    S().assets.clear();
    S().factories.clear();
    S().templates.clear();
    S().builders.clear();
    S().loading.clear();
}

} // namespace engine
