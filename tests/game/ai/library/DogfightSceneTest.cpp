/*
 * Registers and builds the Dogfight scene, runs it for 4500 steps of 0.02 s, then reads the
 * per-side AICombatStats counters to show that both sides launched missiles and spent time
 * attacking.
 */
#include "engine/core/SceneManager.h"
#include "game/ai/library/DogfightScene.h"
#include "tests/game/ai/hub/AIFighterTestWorld.h"

namespace ai_test {
namespace {

class DogfightSceneTest : public AIFighterTestWorld {};

TEST_F(DogfightSceneTest, IsListedAndBothSidesFightWithoutAnError) {
    RegisterAIScenes(w.Engine().Scenes());
    EXPECT_GE(w.Engine().Scenes().BuildIndexOf("Dogfight"), 0);

    engine::LogCapture cap;
    ASSERT_TRUE(BuildDogfightScene(w.Scene()));
    w.Step(50 * 90, 0.02f); // a minute and a half
    EXPECT_TRUE(cap.Errors().empty()) << (cap.Errors().empty() ? "" : cap.Errors()[0]);
    for (AISide side : {AISide::Enemy, AISide::Ally}) {
        SCOPED_TRACE(AICombatStats::SideName(side));
        EXPECT_GE(AICombatStats::Spawned(side), dogfight::FIGHTERS_PER_SIDE);
        // Spawned minus lost is the number still in the air; a replacement wave started too early
        // would push it above FIGHTERS_PER_SIDE.
        const int64_t flying = AICombatStats::Spawned(side) - AICombatStats::Losses(side);
        EXPECT_GE(flying, 0);
        EXPECT_LE(flying, dogfight::FIGHTERS_PER_SIDE) << "a wave at a time";
        EXPECT_GT(AICombatStats::MissilesLaunched(side), 0);
        EXPECT_GT(AICombatStats::SecondsIn(side, AIStateKind::Attack), 0.0);
    }
    // Summed over both sides, since the test does not fix which one loses aircraft.
    EXPECT_GT(AICombatStats::Losses(AISide::Enemy) + AICombatStats::Losses(AISide::Ally), 0);
}

} // namespace
} // namespace ai_test
