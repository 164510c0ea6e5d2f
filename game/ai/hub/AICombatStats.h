#pragma once
// Running totals of the AI's fighting, by side: fighters lost, missiles
// launched, gun rounds fired and seconds spent in each behaviour. The
// fighters add to them as they fight; mission tests, the runner's trace and
// the benchmarks read them. Plain counters, so reading them costs nothing.
// They belong to the process, not to a scene: Reset() starts a new tally
// (the combat-statistics component does so when its scene starts).

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

// Which behaviour a fighter is in, for the tally of time per state.
enum class AIStateKind : int32_t { Patrol = 0, Chase, Attack, Evade, AvoidHit, Die, Count };

// The side a fighter flies for; the same numbering as the spawner's faction.
enum class AISide : int32_t { Enemy = 0, Ally = 1, Count };

class AICombatStats {
public:
    static constexpr int SIDES = static_cast<int>(AISide::Count);
    static constexpr int STATES = static_cast<int>(AIStateKind::Count);

    // Fighters of `side` destroyed (any cause: weapons, collisions).
    static int64_t Losses(AISide side);
    static int64_t MissilesLaunched(AISide side);
    static int64_t RoundsFired(AISide side);
    static double SecondsIn(AISide side, AIStateKind state);
    // Fighters of `side` that entered the fight from a spawner.
    static int64_t Spawned(AISide side);

    static void AddLoss(AISide side);
    static void AddMissile(AISide side);
    static void AddRounds(AISide side, int64_t rounds);
    static void AddStateTime(AISide side, AIStateKind state, double seconds);
    static void AddSpawn(AISide side);

    static void Reset();

    // Name of a state kind as the trace writes it ("Patrol", "AvoidHit"...).
    static const char* StateName(AIStateKind state);
    static const char* SideName(AISide side);
};

// Puts the tallies in the runner's trace and starts a new tally when its
// scene starts. Place one per scene that wants the figures.
class AICombatStatsRecorder : public engine::Component {
    ENGINE_COMPONENT(AICombatStatsRecorder)

public:
    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};
