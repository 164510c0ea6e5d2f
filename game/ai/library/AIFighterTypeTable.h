#pragma once
// The per-type numbers of the AI aircraft library (speeds, turn rates,
// life, missiles, gun), read from one data file at the first use, so that a
// designer can tune a type without a rebuild:
//
//   assets/AeroDuel/Data/AIFighterTypes.json
//   { "defaults": { "flightMaxSpeed": 1600, ... },
//     "types": { "Su27": { "flightMaxSpeed": 1900, "lifeMax": 130, ... }, ... } }
//
// A type takes the defaults and overrides what it names. A bad file or value
// is reported once with the file and the path to the value; the value keeps
// the default, and a missing or unreadable file leaves the built-in figures.

#include <cstdint>
#include <string>
#include <unordered_map>

struct AIFighterTypeNumbers {
    // Flight (km/h, degrees per second, 1/s).
    float flightMinSpeed = 400.0f;
    float flightCruisingSpeed = 800.0f;
    float flightMaxSpeed = 1600.0f;
    float pitchMaxSpeed = 45.0f;
    float yawMaxSpeed = 30.0f;
    float rollMaxSpeed = 220.0f;
    float accelerationRate = 0.5f;
    float decelerationRate = 1.0f;
    // Life.
    int32_t lifeMax = 100;
    // Missiles: stock (mounted ones included), reload delay, and whether the
    // type carries the heavier, longer-burning kind.
    int32_t missileNum = 6;
    float missileReloadTime = 6.0f;
    bool specialMissiles = false;
    // Gun.
    int32_t bulletMaxNum = 600;
    int32_t openFireFPS = 20;
    float maxHeat = 10.0f;
};

class AIFighterTypeTable {
public:
    static constexpr const char* FILE = "Assets/AeroDuel/Data/AIFighterTypes";

    // The table, loaded from FILE on first use.
    static const AIFighterTypeTable& Get();
    // Loads again from FILE (after a change to it, and in tests).
    static void Reload();
    // Replaces the table by one read from text; `contextName` names it in messages.
    static void LoadFromString(const std::string& json, const std::string& contextName);

    // The numbers of a model ("Su27", "MirageIII"...); the defaults for a
    // type the file does not list.
    const AIFighterTypeNumbers& Numbers(const std::string& type) const;
    bool Lists(const std::string& type) const { return m_Types.count(type) != 0; }
    const AIFighterTypeNumbers& Defaults() const { return m_Defaults; }
    size_t TypeCount() const { return m_Types.size(); }

private:
    void Parse(const std::string& text, const std::string& fileName);

    AIFighterTypeNumbers m_Defaults;
    std::unordered_map<std::string, AIFighterTypeNumbers> m_Types;
};
