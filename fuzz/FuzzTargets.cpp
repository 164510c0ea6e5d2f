#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/runner/InputScript.h"
#include "app/runner/Runner.h"
#include "engine/core/Core.h"
#include "engine/data/Preferences.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"

namespace aeroduel::fuzz {

namespace {

// One engine for all runs: types registered once, the log silenced (a fuzz
// run writes millions of error lines otherwise).
engine::Engine& SharedEngine() {
    static std::unique_ptr<engine::Engine> e = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        RegisterAllTypes();
        auto made = std::make_unique<engine::Engine>();
        made->Scenes().CreateScene("Fuzz");
        return made;
    }();
    return *e;
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

} // namespace

int SceneFile(const uint8_t* data, size_t size) {
    SharedEngine();
    const std::string text = Text(data, size);
    {
        engine::Scene scene("FuzzScene");
        engine::LoadSceneFromString(text, "fuzz.json", scene);
    }
    {
        // Templates land in the engine's template scene, as the game's do;
        // a fresh scene per run keeps runs independent.
        engine::Scene scene("FuzzTemplate");
        // A copy goes through the fields' write and read once more, as every
        // pooled object of the game does.
        if (engine::SceneObject* root = engine::LoadTemplateFromString(text, "fuzz.json", scene))
            scene.Instantiate(root);
    }
    return 0;
}

int PreferencesFile(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "aeroduel-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    std::error_code ec;
    std::filesystem::remove(dir / "prefs.json.corrupt", ec);
    if (std::FILE* f = std::fopen((dir / "prefs.json").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    engine::Preferences::SetStorageDirectory(dir.string());
    // The keys the game reads, of each kind.
    for (const char* key : {"pPPlane", "pPTerrain", "pPWeather", "pPQuality"}) engine::Preferences::GetInt(key, -1);
    for (const char* key : {"RollSensivity", "PitchSensivity", "UseGyroSystem", "CockpitView"})
        engine::Preferences::GetFloat(key, -1.0f);
    engine::Preferences::GetString("name", "");
    engine::Preferences::HasKey("pPPlane");
    return 0;
}

int InputScriptFile(const uint8_t* data, size_t size) {
    static const bool silenced = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)silenced;
    InputScript script;
    std::string error;
    if (script.LoadString(Text(data, size), "fuzz.json", error)) {
        engine::Input::Reset();
        for (const InputEvent& e : script.Events()) script.Feed(e.time);
        engine::Input::Reset();
    }
    return 0;
}

} // namespace aeroduel::fuzz
