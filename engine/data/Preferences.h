#pragma once
// The player's persistent choices and settings: int, float and string values
// by key, kept in one JSON file in the user's configuration folder.
//
// Every change is written through at once (settings change rarely) by
// writing a temporary file of its own, flushing it to disk and renaming it
// over the old one, so a crash, a kill or a second game process writing at
// the same time never leaves a half-written file: the file always holds the
// last complete write. Temporaries left by killed writers are removed at the
// next load. An unreadable or corrupt file is reported once,
// treated as empty and kept aside as "prefs.json.corrupt" before the first
// write replaces it. Safe to call from any thread.

#include <string>

namespace engine {

class Preferences {
public:
    // Int, float and string values are distinct kinds: reading a key of one
    // kind with the getter of another returns the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes changes that could not be written before (for example while the
    // folder was read-only). Every Set and Delete already writes through.
    static void Save();

    // Overrides the storage folder and reloads from it; an empty string goes
    // back to the default folder. Meant for tests and tools.
    static void SetStorageDirectory(std::string dir);
    // Full path of the preferences file in use.
    static std::string StoragePath();
};

} // namespace engine
