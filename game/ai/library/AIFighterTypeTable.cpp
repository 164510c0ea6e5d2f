/*
 * Reads the AI aircraft figures from JSON and keeps them in one shared table. Get loads the file
 * on first use, while Reload and LoadFromString each fill a fresh table through Parse and then put
 * it in place of the old one. Parse reads the defaults first and starts each type from a copy of
 * them, and ReadNumbers checks each value before storing it. A bad entry is logged and leaves the
 * earlier figure standing, so lookups always have an answer.
 */
#include "game/ai/library/AIFighterTypeTable.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"

using engine::Log;
using Json = nlohmann::json;

namespace {

// Holds the current table, null until the first load. Replacing it destroys the old one, so
// references obtained from Get or Numbers must not outlive a Reload or LoadFromString.
std::unique_ptr<AIFighterTypeTable>& Instance() {
    static std::unique_ptr<AIFighterTypeTable> table;
    return table;
}

// Reads the known keys of one record into `n`, reporting unknown keys and
// values of the wrong kind with the record's path.
void ReadNumbers(const Json& record, AIFighterTypeNumbers& n, const std::string& file, const std::string& path) {
    // The figures in n stay as the caller set them.
    if (!record.is_object()) {
        Log::Error("{0}: {1}: expected an object of numbers", file, path);
        return;
    }
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        const std::string where = path + "." + key;
        // Stores the value only if it passes both checks; the bounds themselves are allowed. On an
        // error the output keeps what it held.
        auto number = [&](float& out, float min, float max) {
            if (!value.is_number()) {
                Log::Error("{0}: {1}: expected a number", file, where);
            } else if (value.get<double>() < min || value.get<double>() > max) {
                Log::Error("{0}: {1}: {2} is outside {3} to {4}", file, where, value.get<double>(), min, max);
            } else {
                out = value.get<float>();
            }
        };
        // Takes JSON integers only, so 130.0 is refused where 130 is accepted. The range is
        // checked in 64 bits before narrowing: 3000000000 is reported instead of wrapping to a
        // negative number.
        auto integer = [&](int32_t& out, int32_t min, int32_t max) {
            if (!value.is_number_integer()) {
                Log::Error("{0}: {1}: expected a whole number", file, where);
            } else if (value.get<int64_t>() < min || value.get<int64_t>() > max) {
                Log::Error("{0}: {1}: {2} is outside {3} to {4}", file, where, value.get<int64_t>(), min, max);
            } else {
                out = value.get<int32_t>();
            }
        };
        // An error in one key does not stop the loop, so one load reports the problems of the
        // whole record.
        if (key == "flightMinSpeed") number(n.flightMinSpeed, 0.0f, 5000.0f);
        else if (key == "flightCruisingSpeed") number(n.flightCruisingSpeed, 0.0f, 5000.0f);
        else if (key == "flightMaxSpeed") number(n.flightMaxSpeed, 0.0f, 5000.0f);
        else if (key == "pitchMaxSpeed") number(n.pitchMaxSpeed, 0.0f, 720.0f);
        else if (key == "yawMaxSpeed") number(n.yawMaxSpeed, 0.0f, 720.0f);
        else if (key == "rollMaxSpeed") number(n.rollMaxSpeed, 0.0f, 1440.0f);
        else if (key == "accelerationRate") number(n.accelerationRate, 0.0f, 50.0f);
        else if (key == "decelerationRate") number(n.decelerationRate, 0.0f, 50.0f);
        else if (key == "lifeMax") integer(n.lifeMax, 1, 1000000);
        else if (key == "missileNum") integer(n.missileNum, 0, 1000000);
        else if (key == "missileReloadTime") number(n.missileReloadTime, 0.0f, 3600.0f);
        else if (key == "bulletMaxNum") integer(n.bulletMaxNum, 0, 100000000);
        else if (key == "openFireFPS") integer(n.openFireFPS, 0, 1000);
        else if (key == "maxHeat") number(n.maxHeat, 0.0f, 1000000.0f);
        else if (key == "specialMissiles") {
            if (value.is_boolean()) n.specialMissiles = value.get<bool>();
            else Log::Error("{0}: {1}: expected true or false", file, where);
        } else if (key.rfind("_", 0) == 0) {
            // "_comment" and the like: notes for the designer.
        } else {
            // Catches misspelt keys, which would otherwise leave a default in force without
            // notice.
            Log::Error("{0}: {1}: unknown setting", file, where);
        }
    }
    // Tests the merged figures, not just the keys in this record: a type that sets only
    // flightMaxSpeed to 700 is reported if the default cruising speed is 800. Equal speeds pass.
    // This only reports; the values stay as read.
    if (n.flightMinSpeed > n.flightCruisingSpeed || n.flightCruisingSpeed > n.flightMaxSpeed)
        Log::Error("{0}: {1}: the speeds must rise from flightMinSpeed to flightCruisingSpeed to flightMaxSpeed",
                   file, path);
}

} // namespace

const AIFighterTypeTable& AIFighterTypeTable::Get() {
    if (!Instance()) Reload();
    return *Instance();
}

// Installs a table even when the file cannot be opened, so Get has something to return and does
// not retry the file on each call.
void AIFighterTypeTable::Reload() {
    auto table = std::make_unique<AIFighterTypeTable>();
    const std::string file = engine::AssetRegistry::FileOf(FILE);
    const std::string shown = engine::AssetRegistry::DisplayName(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("{0}: cannot open file; the AI aircraft fly with the built-in figures", shown);
    } else {
        std::stringstream text;
        text << in.rdbuf();
        table->Parse(text.str(), shown);
    }
    Instance() = std::move(table);
}

// Once this has run, Get finds a table in place and does not open the file.
void AIFighterTypeTable::LoadFromString(const std::string& json, const std::string& contextName) {
    auto table = std::make_unique<AIFighterTypeTable>();
    table->Parse(json, contextName);
    Instance() = std::move(table);
}

void AIFighterTypeTable::Parse(const std::string& text, const std::string& fileName) {
    // With exceptions off, a syntax error comes back as a discarded value, tested next.
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        Log::Error("{0}: invalid JSON; the AI aircraft fly with the built-in figures", fileName);
        return;
    }
    if (!root.is_object()) {
        Log::Error("{0}: expected an object with \"defaults\" and \"types\"", fileName);
        return;
    }
    // Must come before the types, since each of them copies m_Defaults as it stands at that
    // moment.
    if (root.contains("defaults")) ReadNumbers(root["defaults"], m_Defaults, fileName, "defaults");
    if (!root.contains("types")) return;
    const Json& types = root["types"];
    if (!types.is_object()) {
        Log::Error("{0}: types: expected an object of aircraft types", fileName);
        return;
    }
    for (auto it = types.begin(); it != types.end(); ++it) {
        // A type that names only lifeMax therefore takes all its other figures from the defaults.
        AIFighterTypeNumbers n = m_Defaults;
        ReadNumbers(it.value(), n, fileName, "types." + it.key());
        // Stored even if the record was faulty, so such a type still counts as listed and flies
        // with whatever could be read.
        m_Types[it.key()] = n;
    }
}

// Returns a reference into the table and not a copy; an unknown type is not an error here.
const AIFighterTypeNumbers& AIFighterTypeTable::Numbers(const std::string& type) const {
    auto it = m_Types.find(type);
    return it != m_Types.end() ? it->second : m_Defaults;
}
