// The radar: marker placement, edge arrows, rings and layout, zoom toward
// the attack target, the missile warning, marker recycling and show/hide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "tests/game/displays/RadarTestWorld.h"

using namespace radar_test;
using engine::SceneObject;
using Position = FighterRadarSystem::MapPosition;

namespace {

// Adds nothing to RadarTestWorld; it gives these tests their own suite name. googletest constructs
// a new fixture for each test, so units, markers and zoom from one test do not reach the next.
class RadarTest : public RadarTestWorld {};

// Compares component by component, so a failure names the axis that is off. The tolerance is in
// the same units as the vectors: metres for marker positions.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 0.05f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

// The panel's local x is world x and its local y is world z; height is dropped. Unity scale makes
// the marker 60 + 600 / 1 = 660 units wide. Yaw grows clockwise seen from above while roll grows
// counterclockwise, so yaw 30 reads back as roll -30.
TEST_F(RadarTest, UnitWithinReachGetsMarkerAtItsWorldPositionTurnedByItsYaw) {
    Build();
    SceneObject* enemy = Unit("Enemy", "Enemy", Vector3(1000.0f, 300.0f, 2000.0f), 30.0f);
    SceneObject* ally = Unit("Ally", "Ally", Vector3(-2500.0f, 0.0f, -500.0f), 200.0f);
    w.Step(1, DT);
    SceneObject* m = radar->MarkerOf(enemy);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetTransform()->Parent(), radar->contentPanel_WorldSpace->GetTransform());
    ExpectNear(LocalPosition(m), Vector3(1000.0f, 2000.0f, 0.0f));
    EXPECT_LT(AngleDelta(LocalRoll(m), -30.0f), 0.01f);
    EXPECT_EQ(SpriteOf(m), Atlas(content::sprites::RADAR_UNIT));
    EXPECT_FLOAT_EQ(m->GetComponent<engine::RectTransform>()->SizeDelta().x, MARKER);
    ExpectNear(m->GetTransform()->LocalScale(), Vector3(1.0f));
    SceneObject* a = radar->MarkerOf(ally);
    ASSERT_NE(a, nullptr);
    ExpectNear(LocalPosition(a), Vector3(-2500.0f, -500.0f, 0.0f));
    EXPECT_NE(m->GetComponent<engine::Image>()->GetColor(), a->GetComponent<engine::Image>()->GetColor());
    EXPECT_EQ(radar->MarkerOf(aircraft), nullptr); // the player is no unit of its own radar

    // A moving unit keeps its marker; the marker follows.
    enemy->GetTransform()->SetPosition(Vector3(1500.0f, 0.0f, 2500.0f));
    // Markers are updated during a frame, so the moved unit needs one step before its marker can
    // be checked.
    w.Step(1, DT);
    EXPECT_EQ(radar->MarkerOf(enemy), m);
    ExpectNear(LocalPosition(m), Vector3(1500.0f, 2500.0f, 0.0f));
    EXPECT_EQ(radar->MarkerCount(), 2u);
}

// A unit at or beyond the 6000 m square is shown by an arrow on the square's side. Each case gives
// the unit's world position and the arrow expected on the panel. The panel keeps world axes, so
// the aircraft's yaw must not change the local values.
TEST_F(RadarTest, UnitsBeyondReachGetEdgeArrowsWhereTheirLineLeavesTheSquare) {
    Build();
    // The arrow's centre is pulled in by half a marker, 6000 - 660 / 2, so that the sprite does
    // not stick out over the side.
    const float edge = DETECT - MARKER / 2.0f; // 5670
    struct Case {
        const char* name;
        float aircraftYaw;
        Vector3 unit;
        Vector2 marker; // local x, y on the world panel
        float phi;      // arrow yaw; the marker's roll is -phi
    } cases[] = {
        {"ahead", 0, {0, 0, 9000}, {0, edge}, 0},
        {"behind", 0, {0, 0, -9000}, {0, -edge}, 180},
        {"right", 0, {9000, 0, 0}, {edge, 0}, 90},
        {"left", 0, {-9000, 0, 0}, {-edge, 0}, -90},
        {"on the boundary", 0, {DETECT, 0, 0}, {edge, 0}, 90},
        {"diagonal uses the side rule", 0, {8000, 0, 8000}, {edge, DETECT}, 90},
        {"front edge", 0, {3000, 0, 12000}, {1500, edge}, 0},
        // Heading east: north is on the left of the display.
        {"north while heading east", 90, {0, 0, 9000}, {0, edge}, 0},
    };
    // Take the front edge case: the line to (3000, 12000) meets z = 6000 at x = 1500. Only the
    // coordinate across that side is pulled in, giving (1500, 5670). On the diagonal the line
    // leaves through the corner (6000, 6000); the right side wins, so x becomes 5670, y stays 6000
    // and the arrow points at 90.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aircraft->GetTransform()->SetEulerAngles(Vector3(0.0f, c.aircraftYaw, 0.0f));
        SceneObject* unit = Unit("Enemy", "Enemy", c.unit);
        w.Step(1, DT);
        SceneObject* m = radar->MarkerOf(unit);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(SpriteOf(m), Atlas(content::sprites::RADAR_EDGE_ARROW));
        ExpectNear(LocalPosition(m), Vector3(c.marker.x, c.marker.y, 0.0f), 0.5f);
        // The angle is compared modulo 360: for the unit behind, -180 is expected, and a roll read
        // back as 180 must count as equal.
        EXPECT_LT(AngleDelta(LocalRoll(m), -c.phi), 0.01f) << LocalRoll(m);
        // Switching the unit off and stepping once releases its marker, so that the next case
        // starts with an empty radar.
        unit->SetActive(false);
        w.Step(1, DT);
        EXPECT_EQ(radar->MarkerOf(unit), nullptr);
    }
}

// An ally gets no edge arrow, unlike an enemy, so crossing the 6000 m limit must release its
// marker instead of changing its sprite.
TEST_F(RadarTest, UnitLeavingReachWithoutArrowLosesItsMarker) {
    Build();
    SceneObject* ally = Unit("Ally", "Ally", Vector3(0.0f, 0.0f, 3000.0f));
    w.Step(1, DT);
    SceneObject* m = radar->MarkerOf(ally);
    ASSERT_NE(m, nullptr);
    ally->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 7000.0f));
    w.Step(1, DT);
    EXPECT_EQ(radar->MarkerOf(ally), nullptr);
    // The old pointer can still be read because a released marker goes back to its pool and is not
    // destroyed.
    EXPECT_TRUE(m->GetComponent<PoolItem>()->IsInPool());
}

TEST_F(RadarTest, LayoutPlacesTheSquareByMapPositionAndSizesTheRings) {
    Build();
    // 1280 x 720 screen: a = 720 * 0.35 = 252, R = 126.
    struct Case {
        Position position;
        Vector2 anchor;
        Vector2 centre;
    } cases[] = {
        {Position::TopLeft, {0, 1}, {126, -126}},   {Position::TopRight, {1, 1}, {-126, -126}},
        {Position::Center, {0.5f, 0.5f}, {0, 0}},   {Position::BottomLeft, {0, 0}, {126, 126}},
        {Position::BottomRight, {1, 0}, {-126, 126}},
    };
    // The offset is added after the corner placement and is not mirrored per corner: TopLeft gives
    // (126, -126) + (10, -20) = (136, -146), and BottomRight gives (-126, 126) + (10, -20) =
    // (-116, 106).
    radar->mapPositonOffSet = Vector2(10.0f, -20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        radar->mapPositon = c.position;
        // The layout is called directly, so the new position must take effect without a frame in
        // between.
        radar->SetPlayerRadarSystemPosition();
        EXPECT_NEAR(radar->RadarRadius(), 126.0f, 1e-3f);
        EXPECT_EQ(radar->backgroundPanel->AnchorMin(), c.anchor);
        EXPECT_EQ(radar->backgroundPanel->AnchorMax(), c.anchor);
        const Vector2 expected = c.centre + Vector2(10.0f, -20.0f);
        EXPECT_NEAR(radar->backgroundPanel->AnchoredPosition().x, expected.x, 1e-3f);
        EXPECT_NEAR(radar->backgroundPanel->AnchoredPosition().y, expected.y, 1e-3f);
        EXPECT_NEAR(radar->backgroundPanel->SizeDelta().x, 252.0f, 1e-3f);
    }
    // Ring sizes are diameters in proportion to the detect ring's 252: the missile ring is 252 *
    // 3000 / 6000 = 126 and the gun ring 252 * 1000 / 6000 = 42.
    const auto& rings = radar->circleInfoArray;
    EXPECT_NEAR(rings.radarDetectCircle.circleTransform->SizeDelta().x, 252.0f, 1e-3f);
    EXPECT_NEAR(rings.missileAttackCircle.circleTransform->SizeDelta().x, 126.0f, 1e-3f);
    EXPECT_NEAR(rings.machineGunAttackCircle.circleTransform->SizeDelta().x, 42.0f, 1e-3f);
}

// The goal scale is the detect radius divided by the radius of the smallest ring that holds the
// target: 6000 / 3000 = 2 in the missile band, 6000 / 1000 = 6 in the gun band, and 1 in the
// detect band.
TEST_F(RadarTest, ZoomStepsTowardTheBandOfTheAttackTarget) {
    Build();
    SceneObject* target = Unit("Enemy", "Enemy", Vector3(0.0f, 800.0f, 2000.0f)); // missile band: 6000 / 3000
    // The test calls FadeScaleEvent itself after each frame. With a target, one call moves the
    // scale by at most 0.02 * 3 = 0.06.
    auto frames = [&](int n, SceneObject* t) {
        for (int i = 0; i < n; ++i) {
            w.Step(1, DT);
            radar->FadeScaleEvent(t);
        }
    };
    frames(10, target); // 3 units per second
    // Ten calls bring the scale from 1 to 1.6. Ten more would reach 2.2, which is why the next
    // check shows that the step is cut off at 2.
    EXPECT_NEAR(radar->CurrentCircleScale(), 1.0f + 10 * DT * 3.0f, 1e-4f);
    frames(10, target);
    EXPECT_FLOAT_EQ(radar->CurrentCircleScale(), 2.0f); // never past the goal
    frames(2, target);
    EXPECT_FLOAT_EQ(radar->CurrentCircleScale(), 2.0f);
    w.Step(1, DT);
    // Doubling the scale halves the camera's half-height to 3000 m, while the rings on the screen
    // panel double in size, so the two stay in register.
    EXPECT_NEAR(radar->radarCamera->orthographicSize, DETECT / 2.0f, 1e-3f);
    EXPECT_NEAR(radar->circleInfoArray.radarDetectCircle.circleTransform->SizeDelta().x, 504.0f, 1e-2f);
    EXPECT_NEAR(radar->circleInfoArray.machineGunAttackCircle.circleTransform->SizeDelta().x, 84.0f, 1e-2f);
    // Markers shrink with the zoom: 60 + 600 / 2.
    EXPECT_NEAR(radar->MarkerOf(target)->GetComponent<engine::RectTransform>()->SizeDelta().x, 360.0f, 1e-2f);

    target->GetTransform()->SetPosition(Vector3(300.0f, 0.0f, 900.0f)); // gun band: 6
    // Going from 2 to 6 takes 4 / 0.06, about 67 calls, and the way back from 6 to 1 about 84, so
    // 100 frames are enough for either.
    frames(100, target);
    EXPECT_FLOAT_EQ(radar->CurrentCircleScale(), 6.0f);
    target->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 4000.0f)); // detect band: back to 1
    frames(100, target);
    EXPECT_FLOAT_EQ(radar->CurrentCircleScale(), 1.0f);

    // The scale is already at its goal of 1 here; the target then moves into the gun band so that
    // the easing below starts from exactly 6.
    frames(100, target);
    target->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 500.0f));
    frames(100, target);
    // No target: eased back toward 1 by lerp(scale, 1, dt * 3).
    frames(1, nullptr);
    EXPECT_NEAR(radar->CurrentCircleScale(), 6.0f + (1.0f - 6.0f) * DT * 3.0f, 1e-4f);
    // Each call without a target keeps 0.94 of the remaining distance to 1. The scale approaches 1
    // without a fixed arrival step, hence a tolerance in place of equality.
    frames(300, nullptr);
    EXPECT_NEAR(radar->CurrentCircleScale(), 1.0f, 1e-3f);
}

// The root takes over the aircraft's x, z and yaw, but not its height, pitch or roll. Otherwise a
// climb or a bank would tilt or shift the picture.
TEST_F(RadarTest, CameraFollowsTheAircraftLevelAndHeadingUp) {
    Build();
    aircraft->GetTransform()->SetPosition(Vector3(500.0f, 1200.0f, -300.0f));
    aircraft->GetTransform()->SetEulerAngles(Vector3(20.0f, 75.0f, 10.0f));
    w.Step(1, DT);
    engine::Transform* root = radar->radarCameraRoot->GetTransform();
    ExpectNear(root->Position(), Vector3(500.0f, radar::CAMERA_HEIGHT, -300.0f));
    EXPECT_LT(AngleDelta(root->EulerAngles().y, 75.0f), 0.01f);
    EXPECT_LT(AngleDelta(root->EulerAngles().x, 0.0f), 0.01f);
    // At scale 1 the camera's half-height equals the detect radius, so the view spans the whole
    // 12000 m square.
    EXPECT_NEAR(radar->radarCamera->orthographicSize, DETECT, 1e-3f);
    // The compass rose turns with the heading; its labels stay upright.
    EXPECT_LT(AngleDelta(radar->directionPanel->GetTransform()->LocalEulerAngles().z, 75.0f), 0.01f);
    // A label's own turn of -75 cancels the rose's turn of 75.
    for (engine::Transform* label : radar->directionPanel->GetTransform()->Children())
        EXPECT_LT(AngleDelta(label->LocalEulerAngles().z, -75.0f), 0.01f);
}

TEST_F(RadarTest, VanishedUnitsHandTheirMarkersBackForReuse) {
    Build();
    SceneObject* a = Unit("A", "Enemy", Vector3(100.0f, 0.0f, 100.0f));
    SceneObject* b = Unit("B", "Enemy", Vector3(-100.0f, 0.0f, 100.0f));
    w.Step(1, DT);
    SceneObject* ma = radar->MarkerOf(a);
    ASSERT_NE(ma, nullptr);
    a->SetActive(false);                   // back to its pool
    engine::Scene::Destroy(b);             // gone for good
    // Two frames are needed: a destroyed object is gone at the end of the first, and the radar can
    // notice that in the second.
    w.Step(2, DT);
    EXPECT_EQ(radar->MarkerCount(), 0u);
    EXPECT_TRUE(ma->GetComponent<PoolItem>()->IsInPool());
    // A new unit takes a marker from the pool, and it is drawn as its own.
    SceneObject* c = Unit("C", "Enemy", Vector3(0.0f, 0.0f, 500.0f));
    w.Step(1, DT);
    SceneObject* mc = radar->MarkerOf(c);
    ASSERT_NE(mc, nullptr);
    EXPECT_FALSE(mc->GetComponent<PoolItem>()->IsInPool());
    ExpectNear(LocalPosition(mc), Vector3(0.0f, 500.0f, 0.0f));
}

// The frame that creates a marker raises nothing; from the next frame on, the event is raised with
// the unit and its marker. The far enemy at 20000 m shows that edge arrows of ordinary units raise
// it too.
TEST_F(RadarTest, ExistingMarkersRaiseTheAnimationEventAndNewOnesDoNot) {
    Build();
    std::vector<std::pair<SceneObject*, SceneObject*>> raised;
    // The handler holds the vector by reference, so the vector must outlive every frame stepped
    // after this.
    radar->RadarUIItemAnimationEvent.Add([&](SceneObject* u, SceneObject* m) { raised.push_back({u, m}); });
    SceneObject* near = Unit("Near", "Enemy", Vector3(0.0f, 0.0f, 1000.0f));
    SceneObject* far = Unit("Far", "Enemy", Vector3(0.0f, 0.0f, 20000.0f));
    w.Step(1, DT);
    EXPECT_TRUE(raised.empty());
    w.Step(1, DT);
    ASSERT_EQ(raised.size(), 2u);
    for (const auto& [u, m] : raised) {
        EXPECT_TRUE(u == near || u == far);
        EXPECT_EQ(radar->MarkerOf(u), m);
    }
}

// Hiding freezes the assigned markers. Showing hands them back to the pool and draws again within
// the same call, so the position the unit took while hidden appears at once.
TEST_F(RadarTest, HidingKeepsMarkersAndShowingRedrawsThemFresh) {
    Build();
    SceneObject* enemy = Unit("Enemy", "Enemy", Vector3(0.0f, 0.0f, 1000.0f));
    w.Step(1, DT);
    SceneObject* before = radar->MarkerOf(enemy);
    ASSERT_NE(before, nullptr);
    radar->ShowUIMapOnScreen(false);
    EXPECT_FALSE(radar->IsShowUIMap());
    EXPECT_FALSE(radar->rootPanel_WorldSpace->GetObject()->ActiveSelf());
    EXPECT_FALSE(radar->rootPanel->GetObject()->ActiveSelf());
    enemy->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 2000.0f));
    w.Step(3, DT);
    EXPECT_EQ(radar->MarkerOf(enemy), before); // left as it was while hidden
    // The marker still shows the old 1000 m although the unit now stands at 2000 m.
    ExpectNear(LocalPosition(before), Vector3(0.0f, 1000.0f, 0.0f));

    radar->ShowUIMapOnScreen(true);
    EXPECT_TRUE(radar->rootPanel_WorldSpace->GetObject()->ActiveSelf());
    EXPECT_TRUE(radar->rootPanel->GetObject()->ActiveSelf());
    SceneObject* after = radar->MarkerOf(enemy);
    ASSERT_NE(after, nullptr); // drawn at once, not a frame later
    ExpectNear(LocalPosition(after), Vector3(0.0f, 2000.0f, 0.0f));
    EXPECT_EQ(radar->MarkerCount(), 1u);
    // This depends on the pool holding another idle copy: the marker just handed back is the one
    // that has rested for the shortest time.
    EXPECT_NE(after, before); // the pool hands out its longest-idle copy
    EXPECT_TRUE(before->GetComponent<PoolItem>()->IsInPool());
}

// The unit is well within reach, so a count of zero can only come from the display being hidden.
TEST_F(RadarTest, ShowWhenGameStartOffStartsHidden) {
    Build(false);
    Unit("Enemy", "Enemy", Vector3(0.0f, 0.0f, 1000.0f));
    w.Step(2, DT);
    EXPECT_FALSE(radar->IsShowUIMap());
    EXPECT_FALSE(radar->rootPanel->GetObject()->ActiveSelf());
    EXPECT_EQ(radar->MarkerCount(), 0u);
}

// The stages depend on one another: the seeker starts to track, the alarm plays, the panel blinks
// in step with the alarm, and after the missile is recycled both run out. All times are measured
// against the clip's length, so another clip does not break the test.
TEST_F(RadarTest, MissileWarningBlinksWhileATrackingMissileClosesAndEndsWithTheAlarm) {
    Build();
    ASSERT_TRUE(radar->missileAlertAudio->clip);
    const double clip = radar->missileAlertAudio->clip->Length();
    ASSERT_GT(clip, 0.1);
    // This missile is aimed at the decoy and must get no marker, which shows that a missile's
    // target counts and not just its tag.
    Missile* other = MissileAt(Vector3(2000.0f, 0.0f, 0.0f), Unit("Decoy", "Enemy", Vector3(4000.0f, 0.0f, 0.0f)));
    Missile* m = MissileAt(Vector3(0.0f, 0.0f, 3000.0f), aircraft);
    w.Step(1, DT);
    EXPECT_FALSE(m->AttackTargetTracking()); // seeker delay
    EXPECT_FALSE(AlertShown());
    while (!m->AttackTargetTracking()) w.Step(1, DT);
    // One more frame lets the radar react to the tracking that has just begun.
    w.Step(1, DT);
    EXPECT_TRUE(radar->missileAlertAudio->IsPlaying());
    // The missile aimed at the player has a missile marker; the other none.
    SceneObject* mm = radar->MarkerOf(m->GetObject());
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(SpriteOf(mm), Atlas(content::sprites::RADAR_MISSILE));
    EXPECT_EQ(radar->MarkerOf(other->GetObject()), nullptr);

    // Dark in the first half of each play of the alarm, lit in the second.
    const double start = Now();
    // The loop stops one frame before the middle of the clip, and the three steps after it carry
    // the time past the middle, so the exact frame of the switch does not matter.
    while (Now() - start < clip * 0.5 - DT) {
        EXPECT_FALSE(AlertShown()) << Now() - start;
        w.Step(1, DT);
    }
    w.Step(3, DT);
    EXPECT_TRUE(AlertShown());
    // Hidden display: the warning still runs.
    radar->ShowUIMapOnScreen(false);
    // The alarm ends and restarts at once while the alert lasts: dark again.
    while (AlertShown() && Now() - start < clip * 2) w.Step(1, DT);
    // The start time was read after the alarm had begun and the panel changes on whole frames,
    // hence three frames of tolerance.
    EXPECT_NEAR(Now() - start, clip, 3 * DT);
    EXPECT_TRUE(radar->missileAlertAudio->IsPlaying());
    EXPECT_FALSE(AlertShown());
    while (!AlertShown() && Now() - start < clip * 3) w.Step(1, DT);
    EXPECT_TRUE(AlertShown());

    // Tracking ends: the panel keeps its state until the alarm has finished.
    m->Recycle();
    w.Step(1, DT);
    EXPECT_TRUE(AlertShown());
    // The alarm is not cut short when its missile disappears. The lit panel stays until the sound
    // ends and goes dark within the frame after that.
    while (radar->missileAlertAudio->IsPlaying()) {
        EXPECT_TRUE(AlertShown());
        w.Step(1, DT);
    }
    w.Step(1, DT);
    EXPECT_FALSE(AlertShown());
    EXPECT_FALSE(radar->missileAlertAudio->IsPlaying());
}

// The missile stands at 9000 m, outside the 6000 m reach, so it gets an edge arrow. Its second
// frame, in which an ordinary unit would raise the event, must clear the animator's flash flag
// instead.
TEST_F(RadarTest, MissileEdgeArrowStopsFlashingInsteadOfRaisingTheEvent) {
    Build();
    int raised = 0;
    radar->RadarUIItemAnimationEvent.Add([&](SceneObject*, SceneObject*) { ++raised; });
    Missile* m = MissileAt(Vector3(0.0f, 0.0f, 9000.0f), aircraft);
    w.Step(1, DT);
    SceneObject* arrow = radar->MarkerOf(m->GetObject());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(SpriteOf(arrow), Atlas(content::sprites::RADAR_EDGE_ARROW));
    auto* animator = arrow->GetComponent<engine::Animator>();
    // The flag is set by hand so that the next frame has something to clear; a flag that was false
    // from the start would prove nothing.
    animator->SetBool("flash", true);
    w.Step(1, DT);
    EXPECT_FALSE(animator->GetBool("flash"));
    EXPECT_EQ(raised, 0);
    // Beyond reach, tracking or not, it raises no warning.
    w.Step(30, DT);
    // Confirms that the missile is tracking by now, so the silence checked next is due to distance
    // and not to the seeker delay.
    EXPECT_TRUE(m->AttackTargetTracking());
    EXPECT_FALSE(radar->missileAlertAudio->IsPlaying());
}

// A marker can go back to its pool without the radar's doing. The radar must then stop using its
// stored pointer and take an active marker in the next frame. Whether it is the same copy is left
// open.
TEST_F(RadarTest, MarkerTakenBackByItsPoolIsReplaced) {
    Build();
    SceneObject* enemy = Unit("Enemy", "Enemy", Vector3(0.0f, 0.0f, 1000.0f));
    w.Step(1, DT);
    SceneObject* m = radar->MarkerOf(enemy);
    ASSERT_NE(m, nullptr);
    m->GetComponent<PoolItem>()->Recycle();
    w.Step(1, DT);
    SceneObject* again = radar->MarkerOf(enemy);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->GetComponent<PoolItem>()->IsInPool());
    EXPECT_TRUE(again->ActiveInHierarchy());
}

namespace {

// One run of the tag test: the tag the radar looks for, the tag the missile carries, whether the
// display is shown, and whether the alarm should play. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores, and must be unique.
struct MissileTagCase {
    const char* name;
    const char* missileTag;
    const char* tagOnTheMissile;
    bool shown;
    bool warns;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case is printed as raw bytes.
void PrintTo(const MissileTagCase& c, std::ostream* os) { *os << c.name; }

class RadarMissileTagTest : public RadarTestWorld, public ::testing::WithParamInterface<MissileTagCase> {};

} // namespace

// The warning finds missiles by the radar's missileTag whether the display is shown or hidden.
TEST_P(RadarMissileTagTest, WarningFollowsTheConfiguredTag) {
    const MissileTagCase& c = GetParam();
    radar->missileTag = c.missileTag;
    Build(c.shown);
    // The builder's entry carries the tag "Missile". It is changed to match missileTag so that the
    // shown display and the warning look for the same objects.
    for (auto& entry : radar->mapItemInfos)
        if (entry.tag == "Missile") entry.tag = c.missileTag;
    Missile* m = MissileAt(Vector3(0.0f, 0.0f, 3000.0f), aircraft);
    // The tag is set again before each frame, so the radar sees the wanted one throughout. The
    // limit of 200 frames, 4 seconds, keeps a missile that never tracks from hanging the run; the
    // assertion after the loop reports that case.
    for (int i = 0; i < 200 && !m->AttackTargetTracking(); ++i) {
        m->GetObject()->SetTag(c.tagOnTheMissile);
        w.Step(1, DT);
    }
    ASSERT_TRUE(m->AttackTargetTracking());
    m->GetObject()->SetTag(c.tagOnTheMissile);
    w.Step(2, DT);
    EXPECT_EQ(radar->missileAlertAudio->IsPlaying(), c.warns);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RadarMissileTagTest,
    ::testing::Values(MissileTagCase{"OwnTagHidden", "Rocket", "Rocket", false, true},
                      MissileTagCase{"OwnTagShown", "Rocket", "Rocket", true, true},
                      MissileTagCase{"OtherTagHidden", "Rocket", "Missile", false, false},
                      MissileTagCase{"OtherTagShown", "Rocket", "Missile", true, false},
                      MissileTagCase{"DefaultTagHidden", "Missile", "Missile", false, true}),
    [](const ::testing::TestParamInfo<MissileTagCase>& info) { return std::string(info.param.name); });

TEST_F(RadarTest, NoMissileEntryMeansTheShownDisplayLeavesTheWarningAlone) {
    Build();
    // Relies on the builder adding the missile entry last. If the order of entries changes, this
    // removes another one and the test loses its meaning.
    radar->mapItemInfos.pop_back(); // the missile entry
    MissileAt(Vector3(0.0f, 0.0f, 3000.0f), aircraft);
    // The edge arrow test has its missile tracking within 32 frames of launch, so 50 frames leave
    // time for a warning to start if one were coming.
    w.Step(50, DT);
    EXPECT_FALSE(radar->missileAlertAudio->IsPlaying());
    EXPECT_FALSE(AlertShown());
}

// Build is not called, so the radar runs without its panels, camera and entries. Frames, zoom
// without a target and show/hide must all get by without logging an error.
TEST_F(RadarTest, UnconfiguredRadarRunsQuietly) {
    // Created before the first frame so that errors from the radar's start are captured too.
    engine::LogCapture cap;
    Unit("Enemy", "Enemy", Vector3(0.0f, 0.0f, 1000.0f));
    w.Step(5, DT);
    radar->FadeScaleEvent(nullptr);
    radar->ShowUIMapOnScreen(false);
    radar->ShowUIMapOnScreen(true);
    w.Step(2, DT);
    EXPECT_EQ(radar->MarkerCount(), 0u);
    EXPECT_TRUE(cap.Errors().empty());
}

TEST_F(RadarTest, BuildHandsTheMirroredWidgetsToTheTouchInputAndHidesThePanelFromOtherCameras) {
    // The main camera and the touch input must exist before Build, which takes the radar layer out
    // of the camera's mask and fills in the input's panel references.
    SceneObject* cam = w.Create("Main Camera");
    auto* main = cam->AddComponent<engine::Camera>();
    auto* touch = aircraft->AddComponent<FighterMobileInputSystem>();
    Build();
    EXPECT_EQ(touch->RadarRoot, widgets.rootPanel);
    EXPECT_EQ(touch->RadarBackground, widgets.backgroundPanel);
    EXPECT_EQ(widgets.rootPanel->GetObject()->Name(), "RadarRoot");
    EXPECT_EQ(widgets.backgroundPanel->GetObject()->Name(), "RadarBackground");
    EXPECT_FALSE(main->DrawsLayer(radar::RADAR_UI_LAYER));
    EXPECT_TRUE(widgets.camera->DrawsLayer(radar::RADAR_UI_LAYER));
    // Equality with a single bit means that the radar's camera draws its own layer and nothing
    // else of the scene.
    EXPECT_EQ(widgets.camera->cullingMask, int32_t(1) << radar::RADAR_UI_LAYER);
    ASSERT_NE(radar->mapItemPrefab, nullptr);
    auto* animator = radar->mapItemPrefab->GetObject()->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
}
