/*
 * Steps through the combinations of aircraft, terrain and weather and logs memory and object
 * counts for each reported mission. StoreNextChoice writes a combination under the default
 * preference keys of PlaneSelector and MapSelection, so it has to run before they read them.
 * ReportResult logs the combination stored last, so it belongs before the next StoreNextChoice.
 * The counters, the current choice and the enabled flag sit in one State shared by all callers.
 */
#include "game/flow/menus/SoakCycle.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Preferences.h"
#include "game/weapons/Pool.h"

namespace SoakCycle {
namespace {
struct State {
    bool enabled = false;
    int64_t visits = 0;
    int64_t flights = 0;
    int64_t missions = 0;
    Choice current;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Enable(bool on) { S().enabled = on; }
bool Enabled() { return S().enabled; }

// Clears the counters and the current choice but carries the enabled flag over, because a fresh
// State would switch it off.
void Reset() {
    const bool on = S().enabled;
    S() = State{};
    S().enabled = on;
}

Choice ChoiceAt(int64_t visit) {
    // The second remainder brings a negative visit into range: -1 becomes CHOICES - 1.
    const int64_t n = ((visit % CHOICES) + CHOICES) % CHOICES;
    Choice c;
    // The plane changes fastest and the weather slowest. If there were 3 planes and 2 terrains,
    // visit 4 would give plane 1, terrain 1, weather 0, and visit 6 would be the first with
    // weather 1.
    c.plane = static_cast<int>(n % PLANES);
    c.terrain = static_cast<int>((n / PLANES) % TERRAINS);
    c.weather = static_cast<int>(n / (PLANES * TERRAINS));
    return c;
}

Choice StoreNextChoice() {
    const Choice c = ChoiceAt(S().visits++);
    engine::Preferences::SetInt("pPPlane", c.plane);
    engine::Preferences::SetInt("pPTerrain", c.terrain);
    engine::Preferences::SetInt("pPWeather", c.weather);
    S().current = c;
    return c;
}

// Alternates from call to call: the first after a reset gives true, the second false.
bool RetryNext() { return S().flights++ % 2 == 0; }

// Takes the resident size from the VmRSS line of Linux's process status file, which is in kB. The
// result is -1 when the file, the line or its number cannot be read.
long ResidentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            if (std::sscanf(line + 6, "%ld", &kb) != 1) kb = -1;
            break;
        }
    }
    std::fclose(f);
    return kb;
}

void ReportResult(bool success, bool retried) {
    engine::Engine* e = engine::Engine::Current();
    engine::Scene* active = e ? e->Scenes().ActiveScene() : nullptr;
    size_t objects = 0, pools = 0;
    int32_t largest = 0;
    size_t largestIdle = 0;
    std::string largestName = "-";
    if (e) {
        for (engine::Scene* scene : e->Scenes().LoadedScenes()) {
            if (!scene) continue;
            objects += scene->ObjectCount();
            std::vector<Pool*> found;
            scene->FindComponents(found);
            for (Pool* p : found) {
                ++pools;
                // Starting from 0 and comparing with >= lets a pool with a count of 0 be named
                // too; among equal counts the last one found wins.
                if (p->HitstoryCounter() >= largest) {
                    largest = p->HitstoryCounter();
                    largestIdle = p->GameObjectQueue().size();
                    largestName = p->Prefab() ? p->Prefab()->Name() : std::string("?");
                }
            }
        }
        objects += e->Scenes().PersistentScene().ObjectCount();
    }
    const Choice& c = S().current;
    // The mission counter is raised within the arguments, so the first report after a reset is
    // mission 1.
    engine::Log::Info("soak: mission {0} \"{1}\" plane {2} area {3} weather {4} {5} {6} at game time {7} s; "
                      "VmRSS {8} kB; objects {9}; pools {10}, largest {11} copies ({12} idle) \"{13}\"",
                      ++S().missions, active ? active->Name() : std::string("?"), c.plane, c.terrain, c.weather,
                      retried ? "retry" : "from-menu", success ? "success" : "failure",
                      static_cast<long long>(engine::Time::RealTime()), ResidentKilobytes(), objects, pools,
                      largest, largestIdle, largestName);
}

} // namespace SoakCycle
