/*
 * Keeps one process-wide tally of combat figures, split by side and, for time, also by behaviour.
 * The static add and read functions all reach it through T(), with S() and K() turning enum values
 * into array indices. The recorder component zeroes the tally in Awake and later copies it, one
 * record per side, into the trace.
 */
#include "game/ai/hub/AICombatStats.h"

#include <cmath>
#include <string>

namespace {

struct Tally {
    std::array<int64_t, AICombatStats::SIDES> losses{};
    std::array<int64_t, AICombatStats::SIDES> missiles{};
    std::array<int64_t, AICombatStats::SIDES> rounds{};
    std::array<int64_t, AICombatStats::SIDES> spawned{};
    std::array<std::array<double, AICombatStats::STATES>, AICombatStats::SIDES> seconds{};
};

// A function-local static is built on first use, so the tally is zeroed before anyone touches it,
// whatever order other static objects start in.
Tally& T() {
    static Tally t;
    return t;
}

// Values outside the enum's range fall back to index 0 instead of running off the arrays:
// AISide::Count is 2, so it would be tallied under Enemy.
int S(AISide side) {
    const int i = static_cast<int>(side);
    return (i >= 0 && i < AICombatStats::SIDES) ? i : 0;
}

int K(AIStateKind state) {
    const int i = static_cast<int>(state);
    return (i >= 0 && i < AICombatStats::STATES) ? i : 0;
}

} // namespace

int64_t AICombatStats::Losses(AISide side) { return T().losses[S(side)]; }
int64_t AICombatStats::MissilesLaunched(AISide side) { return T().missiles[S(side)]; }
int64_t AICombatStats::RoundsFired(AISide side) { return T().rounds[S(side)]; }
double AICombatStats::SecondsIn(AISide side, AIStateKind state) { return T().seconds[S(side)][K(state)]; }
int64_t AICombatStats::Spawned(AISide side) { return T().spawned[S(side)]; }

void AICombatStats::AddLoss(AISide side) { ++T().losses[S(side)]; }
void AICombatStats::AddMissile(AISide side) { ++T().missiles[S(side)]; }
// Zero and negative counts are dropped, so a total can't be lowered by adding.
void AICombatStats::AddRounds(AISide side, int64_t rounds) {
    if (rounds > 0) T().rounds[S(side)] += rounds;
}
// The sum is cumulative, so one infinite or NaN value would spoil it until the next Reset. NaN
// already fails the comparison with 0.0; isfinite stops infinity.
void AICombatStats::AddStateTime(AISide side, AIStateKind state, double seconds) {
    if (seconds > 0.0 && std::isfinite(seconds)) T().seconds[S(side)][K(state)] += seconds;
}
void AICombatStats::AddSpawn(AISide side) { ++T().spawned[S(side)]; }

void AICombatStats::Reset() { T() = Tally{}; }

// The names must stay in the order of AIStateKind, with one for each kind below Count, because K()
// checks the index against STATES and not against this array.
const char* AICombatStats::StateName(AIStateKind state) {
    static const char* const NAMES[] = {"Patrol", "Chase", "Attack", "Evade", "AvoidHit", "Die"};
    return NAMES[K(state)];
}

const char* AICombatStats::SideName(AISide side) { return side == AISide::Ally ? "Ally" : "Enemy"; }

// ---------------------------------------------------------------- recorder

void AICombatStatsRecorder::Fields(engine::FieldVisitor&) {}

// Anything tallied before this Awake is discarded, including figures from the previous scene.
void AICombatStatsRecorder::Awake() { AICombatStats::Reset(); }

void AICombatStatsRecorder::TraceFields(engine::FieldVisitor& v) {
    for (int s = 0; s < AICombatStats::SIDES; ++s) {
        const AISide side = static_cast<AISide>(s);
        // EndRecord is called just for a record that BeginRecord accepted; a refused side is
        // skipped whole.
        if (!v.BeginRecord(AICombatStats::SideName(side))) continue;
        int32_t spawned = static_cast<int32_t>(AICombatStats::Spawned(side));
        int32_t losses = static_cast<int32_t>(AICombatStats::Losses(side));
        int32_t missiles = static_cast<int32_t>(AICombatStats::MissilesLaunched(side));
        int32_t rounds = static_cast<int32_t>(AICombatStats::RoundsFired(side));
        engine::Field(v, "spawned", spawned);
        engine::Field(v, "losses", losses);
        engine::Field(v, "missilesLaunched", missiles);
        engine::Field(v, "roundsFired", rounds);
        if (v.BeginRecord("secondsInState")) {
            for (int k = 0; k < AICombatStats::STATES; ++k) {
                const AIStateKind state = static_cast<AIStateKind>(k);
                double seconds = AICombatStats::SecondsIn(side, state);
                engine::Field(v, AICombatStats::StateName(state), seconds);
            }
            v.EndRecord();
        }
        v.EndRecord();
    }
}
