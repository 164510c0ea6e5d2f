#pragma once
// Shared assets and object templates by asset path.
//
// Asset paths look like "Assets/AeroDuel/FighterConfigs/AIFighters/Russia/Su27";
// the leading "Assets/" stands for the assets root, so that template is the
// file <assets root>/AeroDuel/FighterConfigs/AIFighters/Russia/Su27.json.
// Assets made in code (meshes, sounds, materials...) are registered under a
// path; modules that make assets from a short text ("mesh:F18",
// "sound:Gun") register a factory for their prefix, and the first look-up of
// such a path asks the factory and keeps what it made.
//
// Templates are loaded on first use into the engine's template scene (the
// scene that never runs) and kept there; Scene::Instantiate copies them.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {

class SceneObject;

class AssetRegistry {
public:
    // Makes an asset from the text after its prefix ("F18" for "mesh:F18");
    // returns null when it cannot.
    using Factory = std::function<AssetPtr(const std::string& name)>;

    // The directory that asset paths starting with "Assets/" map to. The
    // default is $AERODUEL_ROOT/assets when set, else the nearest "assets"
    // directory beside the executable or up to a few levels above it.
    static void SetAssetsRoot(const std::string& dir);
    static std::string AssetsRoot();
    // The JSON file an asset path names (".json" appended); empty for a path
    // that would leave the assets folder (absolute, or with "..").
    static std::string FileOf(const std::string& assetPath);
    // How messages name a file: "assets/<path>" for files under the assets
    // root, otherwise the path as given.
    static std::string DisplayName(const std::string& file);

    // Registers an asset made in code; it takes `path` as its AssetPath.
    // Registering a path again replaces the earlier asset.
    static void Register(const std::string& path, AssetPtr asset);
    static void RegisterAssetFactory(const std::string& prefix, Factory factory);
    // The asset at `path` (registered, or made by its prefix's factory), or
    // null. Logs nothing.
    static AssetPtr Find(const std::string& path);
    // Typed look-up; logs an error when the asset is missing or of another type.
    template <class T>
    static std::shared_ptr<T> Get(const std::string& path) {
        AssetPtr a = Find(path);
        if (!a) {
            Log::Error("Asset \"{0}\" not found", path);
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(a);
        if (!typed) Log::Error("Asset \"{0}\" is not of the requested type", path);
        return typed;
    }

    // The template root at `path`: registered in code, or loaded from its
    // JSON file into the current engine's template scene on first use.
    // Returns null (after logging why) when there is none.
    static SceneObject* GetTemplate(const std::string& path);
    // Same, but a failure is returned in `error` instead of being logged.
    static SceneObject* GetTemplate(const std::string& path, std::string& error);
    // Registers a template root built in code (a root object of the
    // template scene, or of another scene that outlives its use).
    static void RegisterTemplate(const std::string& path, SceneObject* root);
    // Templates made in code on first use: GetTemplate calls the builder
    // of the longest matching prefix for a path not yet known, before it
    // looks for a file. The builder returns the root (registered by it or
    // not), or null when it has no template of that path.
    using TemplateBuilder = std::function<SceneObject*(const std::string& path)>;
    static void RegisterTemplateBuilder(const std::string& prefix, TemplateBuilder builder);
    // The asset path a template root is known by, or "" (used by the dump).
    static std::string TemplatePathOf(const SceneObject* root);

    // Forgets every asset, factory and template (tests).
    static void Clear();
};

} // namespace engine
