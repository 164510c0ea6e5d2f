/*
 * Checks the animation side of missile launches: the bay door, the release dip of each mount, and
 * the events the clips send back. Aircraft() builds a model with its animation system and records
 * the two events in switches and launches; a test then makes a request, runs the world for some
 * time and compares state, recorded events and part positions. Requests do not change the door
 * state at once, since it follows what the clip reports while it plays. The later tests cover the
 * generated controllers, their asset names, template data, a system without an animator and the
 * registered operations.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/core/Core.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneFile.h"
#include "game/aircraft/animation/F22AnimationSystem.h"
#include "game/aircraft/animation/F18AnimationSystem.h"
#include "game/aircraft/animation/PlayerAircraftAnimation.h"
#include "game/aircraft/animation/PlayerAircraftController.h"
#include "game/aircraft/animation/RegisterAircraftAnimation.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace player_aircraft_controller;

namespace {

class MissileAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimTypes();
        RegisterAircraftAnimationTypes();
    }
    // Subscribes before the first step, so that nothing sent while the animator starts is missed.
    // The lists keep growing through a test, so later checks compare the whole history.
    FighterAnimationSystem* Aircraft(const std::string& type) {
        model = content::BuildAircraft(w.Scene(), type);
        FighterAnimationSystem* s = AddPlayerAircraftAnimation(model, type);
        s->SwitchMissileTypeEvent.Add([this](int32_t t) { switches.push_back(t); });
        s->LaunchGeneralMissileEvent.Add([this](int32_t i) { launches.push_back(i); });
        w.Step();
        return s;
    }
    // World height of the inner edge of a bay door (its end away from the hinge).
    float InnerEdgeY(const char* door, float side) {
        SceneObject* o = content::parts::FindPart(model, door);
        // The offset points towards the belly: x = 0.5 for the left door (side -1) and x = -0.5
        // for the right one (side 1).
        return o->GetTransform()->TransformPoint(Vector3(-side * 0.5f, 0, 0)).y;
    }

    testing_support::TestWorld w;
    SceneObject* model = nullptr;
    std::vector<int32_t> switches, launches;
};

} // namespace

// A request starts the swing, but the door counts as open only when the clip reports 1 at its end.
// Code that waits to launch can therefore rely on the state and not on the request.
TEST_F(MissileAnimationTest, DoorStateIsOpenOnlyAfterTheClipReportsOne) {
    FighterAnimationSystem* s = Aircraft("F22");
    EXPECT_FALSE(s->GetSpecialMissileDoor_State());
    float leftClosed = InnerEdgeY(content::parts::LEFT_BAY_DOOR, -1);
    float rightClosed = InnerEdgeY(content::parts::RIGHT_BAY_DOOR, 1);

    s->OpenSpecialMissileDoor();
    w.Run(DOOR_OPEN_SECONDS * 0.5f);
    EXPECT_FALSE(s->GetSpecialMissileDoor_State()); // still swinging
    EXPECT_TRUE(switches.empty());
    w.Run(DOOR_OPEN_SECONDS * 0.5f + 0.1f);
    EXPECT_TRUE(s->GetSpecialMissileDoor_State());
    EXPECT_EQ(switches, (std::vector<int32_t>{1}));
    // Both doors swing down, away from the belly.
    EXPECT_LT(InnerEdgeY(content::parts::LEFT_BAY_DOOR, -1), leftClosed - 0.1f);
    EXPECT_LT(InnerEdgeY(content::parts::RIGHT_BAY_DOOR, 1), rightClosed - 0.1f);

    // Asking again for an open door changes nothing later on.
    s->OpenSpecialMissileDoor();
    // Gives the repeated request time to act; if it were kept pending, it could reopen the door
    // after the close below.
    w.Run(1.0f);
    EXPECT_TRUE(s->GetSpecialMissileDoor_State());

    // Closing reports closed (and the general missile type) as it starts.
    s->CloseSpecialMissileDoor();
    w.Step(2);
    EXPECT_FALSE(s->GetSpecialMissileDoor_State());
    EXPECT_EQ(switches, (std::vector<int32_t>{1, 0}));
    w.Run(1.0f);
    EXPECT_NEAR(InnerEdgeY(content::parts::LEFT_BAY_DOOR, -1), leftClosed, 1e-3f);
    EXPECT_EQ(switches.size(), 2u); // the stale open request did not reopen the door

    // Only a report of exactly 1 means open.
    for (int32_t v : {1, 2, 0, -1}) {
        // Calls the event handler directly, without a clip. Of the four values 1 alone gives true;
        // 2 and -1 are not taken as open just because they are nonzero.
        s->SetSpecialMissileDoor_State_AnimEvent(v);
        EXPECT_EQ(s->GetSpecialMissileDoor_State(), v == 1) << v;
    }
}

// There are no doors to move here, yet the timing and the reports must still run, or a caller
// waiting for the open state would wait forever.
TEST_F(MissileAnimationTest, ModelWithoutABayStillReportsTheDoor) {
    FighterAnimationSystem* s = Aircraft("F18");
    s->OpenSpecialMissileDoor();
    w.Run(DOOR_OPEN_SECONDS + 0.1f);
    EXPECT_TRUE(s->GetSpecialMissileDoor_State());
    EXPECT_EQ(switches, (std::vector<int32_t>{1}));
}

// Each mount has its own trigger and state flag, numbered from 0, so four mounts end at index 3
// and index 4 must not exist.
TEST_F(MissileAnimationTest, ReleasePlaysPerMountWithItsOwnFlagAndEvent) {
    FighterAnimationSystem* s = Aircraft("F18"); // four general mounts
    ASSERT_TRUE(s->GetAnimator()->HasParameter("LaunchGeneralMissile3"));
    EXPECT_FALSE(s->GetAnimator()->HasParameter("LaunchGeneralMissile4"));
    SceneObject* mount = content::parts::FindPart(model, content::parts::GeneralMissileMount(2));
    const float restY = mount->GetTransform()->LocalPosition().y;

    s->LaunchGeneralMissile_Animation(2);
    w.Step(2);
    EXPECT_TRUE(s->GetLaunchGeneralMissile_State(2));
    EXPECT_FALSE(s->GetLaunchGeneralMissile_State(0));
    EXPECT_TRUE(launches.empty());
    EXPECT_LT(mount->GetTransform()->LocalPosition().y, restY); // dipping to push the missile clear

    s->LaunchGeneralMissile_Animation(0); // another mount plays alongside
    w.Run(RELEASE_AT_SECONDS + 0.05f);
    // Mount 2 started two frames earlier, so its event comes first. Both flags outlast the events,
    // because the clip goes on after the release point until the mount is back at rest.
    EXPECT_EQ(launches, (std::vector<int32_t>{2, 0}));
    EXPECT_TRUE(s->GetLaunchGeneralMissile_State(2));
    w.Run(RELEASE_SECONDS);
    EXPECT_FALSE(s->GetLaunchGeneralMissile_State(2));
    EXPECT_FALSE(s->GetLaunchGeneralMissile_State(0));
    EXPECT_NEAR(mount->GetTransform()->LocalPosition().y, restY, 1e-4f);
    // Still two entries, so each clip sent its event once and not again on the way back.
    EXPECT_EQ(launches.size(), 2u);

    // Again on the same mount.
    s->LaunchGeneralMissile_Animation(2);
    w.Run(RELEASE_SECONDS + 0.1f);
    EXPECT_EQ(launches, (std::vector<int32_t>{2, 0, 2}));
}

TEST_F(MissileAnimationTest, ControllerHasEveryParameterAndBuildsCleanly) {
    LogCapture cap;
    auto c = MakePlayerAircraftController("F35", 3);
    EXPECT_TRUE(cap.Errors().empty());
    for (const char* p : {"OpenSpecialMissileDoor", "CloseSpecialMissileDoor", "IsSpecialMissileDoorOpen",
                          "LaunchGeneralMissile0", "IsLaunchGeneralMissile0", "LaunchGeneralMissile2",
                          "IsLaunchGeneralMissile2"})
        EXPECT_GE(c->FindParameter(p), 0) << p;
    // One layer per mount is what lets several releases play side by side with the door.
    EXPECT_EQ(c->layers.size(), 1u + 3u); // the door and three mounts
    // Unknown models still get the states and events, and no parts.
    auto unknown = MakePlayerAircraftController("Unknown", 1);
    EXPECT_TRUE(cap.Errors().empty());
    EXPECT_GE(unknown->FindParameter("IsLaunchGeneralMissile0"), 0);
    // A negative mount count is reported. The capture has been open since the start of the test,
    // so the 1 also confirms that the two earlier builds logged nothing.
    MakePlayerAircraftController("F18", -2);
    EXPECT_EQ(cap.Errors().size(), 1u);
}

TEST_F(MissileAnimationTest, TemplatesNameTheControllersByAssetPath) {
    auto byDesign = AssetRegistry::Get<AnimatorController>("animator:F22");
    ASSERT_NE(byDesign, nullptr);
    // FindParameter gives a negative index for an unknown name. Without a count in the path the
    // design's own number of mounts applies, here 0 and 1; with ":6" the indices run from 0 to 5.
    EXPECT_GE(byDesign->FindParameter("LaunchGeneralMissile1"), 0); // the F-22's two general mounts
    EXPECT_LT(byDesign->FindParameter("LaunchGeneralMissile2"), 0);
    auto counted = AssetRegistry::Get<AnimatorController>("animator:F18:6");
    ASSERT_NE(counted, nullptr);
    EXPECT_GE(counted->FindParameter("IsLaunchGeneralMissile5"), 0);
    // A count that is not a number, or is negative, yields no asset at all instead of falling back
    // to the design's default.
    EXPECT_EQ(AssetRegistry::Find("animator:F18:x"), nullptr);
    EXPECT_EQ(AssetRegistry::Find("animator:F18:-1"), nullptr);
}

TEST_F(MissileAnimationTest, TemplateDataSetsTheSystemAndItsController) {
    LogCapture cap;
    const char* json = R"({"object": {"name": "F22", "children": [{"name": "LeftSlat"}, {"name": "Nozzle"}],
        "components": [
            {"type": "Animator", "controller": "animator:F22"},
            {"type": "F22AnimationSystem", "animationEventLaunchMissile": true,
             "leftSlat": {"ref": "LeftSlat"}, "leftSlatAxis": "Z", "leftSlatAxisInvert": true,
             "leftElevatorAxisInvert": true, "leftElevatorAxis": "Y",
             "leftEngineUpExhaust": {"ref": "Nozzle"}, "leftEngineUpExhaustInvert": true,
             "leftTailFlameMaxAngle": 5, "wingsAnimationDamping": 4}]}})";
    SceneObject* root = LoadTemplateFromString(json, "test template", w.Scene());
    ASSERT_NE(root, nullptr);
    // The streamed message is evaluated only if the check fails, and then the list has at least
    // one entry, so front() is valid.
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
    auto* s = root->GetComponent<F22AnimationSystem>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->animationEventLaunchMissile);
    EXPECT_EQ(s->leftSlat, root->GetTransform()->Children()[0]->GetObject());
    EXPECT_EQ(s->leftSlatAxis, F22AnimationSystem::RotateAxis::Z);
    EXPECT_TRUE(s->leftSlatAxisInvert);
    EXPECT_EQ(s->leftElevatorAxis, F22AnimationSystem::RotateAxis::Y);
    EXPECT_TRUE(s->leftElevatorAxisInvert);
    EXPECT_TRUE(s->leftEngineUpExhaustInvert);
    EXPECT_FLOAT_EQ(s->leftTailFlameMaxAngle, 5);
    // Left out of the JSON, so it shows that a field without data keeps its default while its left
    // counterpart takes the 5.
    EXPECT_FLOAT_EQ(s->rightTailFlameMaxAngle, 7.5f);
    EXPECT_FLOAT_EQ(s->wingsAnimationDamping, 4);
    w.Step();
    EXPECT_FALSE(s->GetSpecialMissileDoor_State());
    s->SetSpecialMissileDoor_State_AnimEvent(1);
    EXPECT_TRUE(s->GetSpecialMissileDoor_State()); // the controller came with the template
}

// Two requests and two queries all lack the animator, but together they log one error, so a system
// that is polled each frame does not flood the log.
TEST_F(MissileAnimationTest, WithoutAnAnimatorTheQueriesAnswerFalseAndSayWhyOnce) {
    LogCapture cap;
    auto* s = w.Create("NoAnimator")->AddComponent<F22AnimationSystem>();
    s->OpenSpecialMissileDoor();
    s->LaunchGeneralMissile_Animation(0);
    EXPECT_FALSE(s->GetSpecialMissileDoor_State());
    EXPECT_FALSE(s->GetLaunchGeneralMissile_State(0));
    EXPECT_EQ(cap.Errors().size(), 1u);
    // The events still pass through.
    std::vector<int32_t> got;
    s->SwitchMissileTypeEvent.Add([&](int32_t t) { got.push_back(t); });
    s->SwitchMissileType_AnimEvent(1);
    // The first event has a subscriber and passes its value on; this one has none and must simply
    // return.
    s->LaunchGeneralMissile_AnimEvent(5); // no subscriber: nothing happens
    EXPECT_EQ(got, (std::vector<int32_t>{1}));
}

TEST_F(MissileAnimationTest, AnimEventsAreOperationsTakingAnInt) {
    for (const char* type : {"F18AnimationSystem", "F22AnimationSystem", "F35AnimationSystem"}) {
        const ComponentType* t = TypeRegistry::Find(type);
        ASSERT_NE(t, nullptr) << type;
        for (const char* op : {"SwitchMissileType_AnimEvent", "LaunchGeneralMissile_AnimEvent",
                               "SetLaunchGeneralMissile_State_True_AnimEvent",
                               "SetLaunchGeneralMissile_State_False_AnimEvent", "SetSpecialMissileDoor_State_AnimEvent"}) {
            const OperationInfo* info = t->FindOperation(op);
            ASSERT_NE(info, nullptr) << type << "." << op;
            // Compares the declared argument kind with the one an int32_t value gets, so changing
            // a handler's parameter type makes this test fail.
            EXPECT_EQ(info->argKind, OperationArg(int32_t{0}).index()) << op;
        }
    }
}
