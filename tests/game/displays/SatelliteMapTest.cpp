// The satellite map: markers at the units' world x/z with their headings on
// a north-up map, the square reach around the satellite camera, marker
// recycling, the screen layout and show/hide (also through the hub's switch).

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTuning.h"
#include "game/displays/satellite/SatelliteCameraLook.h"

#include <cmath>
#include <string>

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIModule.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/FighterSateliteSystem.h"
#include "game/displays/RegisterDisplays.h"
#include "game/displays/satellite/SatelliteMapBuilder.h"
#include "tests/game/weapons/WeaponsTestWorld.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using Position = FighterSateliteSystem::MapPosition;

namespace {

constexpr float DT = 0.02f;

float AngleDelta(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return std::abs(d);
}

class SatelliteMapTest : public weapons_test::WeaponsTestWorld {
protected:
    SatelliteMapTest() {
        engine::RegisterUITypes();
        RegisterDisplayTypes();
        engine::Screen::SetSize(1280, 720);
        engine::InstallUIModule();
        // Untagged: the builder gives the player no entry of its own.
        aircraft = w.Create("Player");
        map = aircraft->AddComponent<FighterSateliteSystem>();
    }

    // Builds the map's content (no battle area in the scene: 35 km square,
    // camera half-side 21 km over the origin), sets the marker size to the
    // initial 500 and runs the first frame.
    void Build(bool showWhenGameStart = true) {
        satellite::SatelliteBuildSettings s;
        s.showWhenGameStart = showWhenGameStart;
        widgets = satellite::BuildSatelliteMap(w.Scene(), *map, s);
        map->mapItemSize = 500.0f;
        w.Step(1, DT);
    }

    SceneObject* Unit(const std::string& tag, const Vector3& position, float yaw = 0.0f) {
        SceneObject* o = w.Create(tag);
        o->SetTag(tag);
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
        return o;
    }

    float H() const { return map->sateliteCamera->orthographicSize; }
    Vector3 LocalPosition(SceneObject* m) const { return m->GetTransform()->LocalPosition(); }

    SceneObject* aircraft = nullptr;
    FighterSateliteSystem* map = nullptr;
    satellite::SatelliteWidgets widgets;
};

} // namespace

TEST_F(SatelliteMapTest, MarkersSitAtWorldXZWithTheUnitsHeadingsWhateverThePlayersHeading) {
    Build();
    EXPECT_FLOAT_EQ(H(), 35000.0f * 0.6f);
    SceneObject* enemy = Unit("Enemy", Vector3(4000.0f, 1200.0f, -7000.0f), 30.0f);
    SceneObject* ally = Unit("Ally", Vector3(-15000.0f, 0.0f, 9000.0f), 250.0f);
    // The map does not turn with the player.
    aircraft->GetTransform()->SetEulerAngles(Vector3(0.0f, 137.0f, 0.0f));
    w.Step(1, DT);
    SceneObject* m = map->MarkerOf(enemy);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetTransform()->Parent(), map->contentPanel_WorldSpace->GetTransform());
    const Vector3 p = LocalPosition(m);
    EXPECT_NEAR(p.x, 4000.0f, 0.05f);
    EXPECT_NEAR(p.y, -7000.0f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 0.05f);
    EXPECT_LT(AngleDelta(m->GetTransform()->LocalEulerAngles().z, -30.0f), 0.01f);
    // Initial mapItemSize: a 5000 m square.
    EXPECT_FLOAT_EQ(m->GetComponent<engine::RectTransform>()->SizeDelta().x, 5000.0f);
    EXPECT_FLOAT_EQ(m->GetComponent<engine::RectTransform>()->SizeDelta().y, 5000.0f);
    SceneObject* a = map->MarkerOf(ally);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(LocalPosition(a).x, -15000.0f, 0.05f);
    EXPECT_NEAR(LocalPosition(a).y, 9000.0f, 0.05f);
    EXPECT_LT(AngleDelta(a->GetTransform()->LocalEulerAngles().z, -250.0f), 0.01f);
    EXPECT_NE(m->GetComponent<engine::Image>()->GetColor(), a->GetComponent<engine::Image>()->GetColor());

    // North up: the world-space panel's local y is world north (+z), x is east.
    engine::Transform* content = map->contentPanel_WorldSpace->GetTransform();
    const Vector3 north = content->TransformDirection(Vector3(0, 1, 0));
    const Vector3 east = content->TransformDirection(Vector3(1, 0, 0));
    EXPECT_GT(glm::normalize(north).z, 0.999f);
    EXPECT_GT(glm::normalize(east).x, 0.999f);
    // ... and the camera sees it that way: its up is north, its right east, it looks down.
    engine::Transform* cam = map->sateliteCamera->GetTransform();
    EXPECT_GT(cam->Up().z, 0.999f);
    EXPECT_GT(cam->Right().x, 0.999f);
    EXPECT_LT(cam->Forward().y, -0.999f);

    // A moving unit keeps its marker and the marker follows it.
    enemy->GetTransform()->SetPosition(Vector3(5000.0f, 0.0f, -6500.0f));
    enemy->GetTransform()->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    w.Step(1, DT);
    EXPECT_EQ(map->MarkerOf(enemy), m);
    EXPECT_NEAR(LocalPosition(m).x, 5000.0f, 0.05f);
    EXPECT_NEAR(LocalPosition(m).y, -6500.0f, 0.05f);
    EXPECT_LT(AngleDelta(m->GetTransform()->LocalEulerAngles().z, -90.0f), 0.01f);
    EXPECT_EQ(map->MarkerCount(), 2u);
}

TEST_F(SatelliteMapTest, OnlyUnitsStrictlyInsideTheCamerasSquareHaveMarkers) {
    Build();
    const float h = H();
    struct Case {
        const char* name;
        Vector3 offset; // from the camera root, height ignored
        bool onMap;
    } cases[] = {
        {"just inside east", {h - 1.0f, 0, 0}, true},
        {"exactly h east", {h, 0, 0}, false},
        {"exactly h south", {0, 0, -h}, false},
        {"inside corner", {h - 1.0f, 5000, -(h - 1.0f)}, true},
        {"beyond west", {-h - 500.0f, 0, 0}, false},
        {"high above the centre", {0, 20000, 0}, true},
    };
    const Vector3 root = map->sateliteCameraRoot->GetTransform()->Position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* u = Unit("Enemy", Vector3(root.x, 0.0f, root.z) + c.offset);
        w.Step(1, DT);
        EXPECT_EQ(map->MarkerOf(u) != nullptr, c.onMap);
        engine::Scene::Destroy(u); // gone at the end of the frame, its marker at the next
        w.Step(2, DT);
        EXPECT_EQ(map->MarkerCount(), 0u);
    }

    // Leaving the square recycles the marker to the pool; coming back takes one again.
    SceneObject* u = Unit("Enemy", Vector3(0.0f, 0.0f, 1000.0f));
    w.Step(1, DT);
    SceneObject* m = map->MarkerOf(u);
    ASSERT_NE(m, nullptr);
    u->GetTransform()->SetPosition(Vector3(h + 10.0f, 0.0f, 0.0f));
    w.Step(1, DT);
    EXPECT_EQ(map->MarkerOf(u), nullptr);
    EXPECT_FALSE(m->ActiveSelf()) << "recycled to its pool";
    u->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    w.Step(1, DT);
    ASSERT_NE(map->MarkerOf(u), nullptr);
    m = map->MarkerOf(u);
    // A unit that goes inactive (back to its pool) loses its marker.
    u->SetActive(false);
    w.Step(1, DT);
    EXPECT_EQ(map->MarkerCount(), 0u);
    EXPECT_FALSE(m->ActiveSelf());
}

TEST_F(SatelliteMapTest, ShowHideAndLayout) {
    Build(false);
    EXPECT_FALSE(map->IsShowUIMap());
    EXPECT_FALSE(map->rootPanel_WorldSpace->GetObject()->ActiveSelf());
    EXPECT_FALSE(map->rootPanel->GetObject()->ActiveSelf());
    SceneObject* u = Unit("Enemy", Vector3(100.0f, 0.0f, 200.0f));
    w.Step(2, DT);
    EXPECT_EQ(map->MarkerCount(), 0u) << "nothing is drawn while hidden";

    // Showing draws at once, before the next frame.
    map->ShowUIMapOnScreen(true);
    EXPECT_TRUE(map->IsShowUIMap());
    EXPECT_TRUE(map->rootPanel_WorldSpace->GetObject()->ActiveSelf());
    EXPECT_TRUE(map->rootPanel->GetObject()->ActiveSelf());
    SceneObject* m = map->MarkerOf(u);
    ASSERT_NE(m, nullptr);

    // Hidden markers stay assigned and are recycled at the next show, then redrawn.
    map->ShowUIMapOnScreen(false);
    EXPECT_EQ(map->MarkerOf(u), m);
    u->GetTransform()->SetPosition(Vector3(-300.0f, 0.0f, 50.0f));
    map->ShowUIMapOnScreen(true);
    ASSERT_NE(map->MarkerOf(u), nullptr);
    EXPECT_EQ(map->MarkerCount(), 1u);
    EXPECT_NEAR(LocalPosition(map->MarkerOf(u)).x, -300.0f, 0.05f);

    // Layout: a = 720 x mapSize on the 1280 x 720 reference screen.
    struct Case {
        Position pos;
        Vector2 anchor;
        Vector2 centre;
    };
    map->mapSize = 0.5f;
    map->mapPositionOffSet = Vector2(5.0f, -7.0f);
    const float R = 180.0f;
    for (const Case& c : {Case{Position::TopLeft, {0, 1}, {R, -R}}, Case{Position::TopRight, {1, 1}, {-R, -R}},
                          Case{Position::Center, {0.5f, 0.5f}, {0, 0}}, Case{Position::BottomLeft, {0, 0}, {R, R}},
                          Case{Position::BottomRight, {1, 0}, {-R, R}}}) {
        SCOPED_TRACE(static_cast<int>(c.pos));
        map->mapPosition = c.pos;
        w.Step(1, DT);
        engine::RectTransform* bg = map->backgroundPanel;
        EXPECT_EQ(bg->AnchorMin(), c.anchor);
        EXPECT_EQ(bg->AnchorMax(), c.anchor);
        EXPECT_NEAR(bg->SizeDelta().x, 2 * R, 0.01f);
        EXPECT_NEAR(bg->SizeDelta().y, 2 * R, 0.01f);
        EXPECT_NEAR(bg->AnchoredPosition().x, c.centre.x + 5.0f, 0.01f);
        EXPECT_NEAR(bg->AnchoredPosition().y, c.centre.y - 7.0f, 0.01f);
    }
    // The camera and its root stay where the scene put them.
    EXPECT_FLOAT_EQ(map->sateliteCameraRoot->GetTransform()->Position().y, satellite::CAMERA_HEIGHT);
    EXPECT_FLOAT_EQ(H(), 35000.0f * 0.6f);
}

TEST_F(SatelliteMapTest, MissingSceneReferencesDrawNothingAndDoNotCrash) {
    Unit("Enemy", Vector3(0.0f));
    map->mapItemInfos.push_back({"Enemy", nullptr, engine::Color::White()});
    map->showWhenGameStart = true;
    w.Step(3, DT);
    EXPECT_TRUE(map->IsShowUIMap());
    EXPECT_EQ(map->MarkerCount(), 0u);
    map->ShowUIMapOnScreen(false);
    map->ShowUIMapOnScreen(true);
    EXPECT_EQ(map->MarkerCount(), 0u);
}

#include "game/aircraft/hub/FighterCenterControlSystem.h"
#include "game/displays/FighterRadarSystem.h"

TEST_F(SatelliteMapTest, TheHubsMapSwitchShowsExactlyOneDisplay) {
    auto* radar = aircraft->AddComponent<FighterRadarSystem>();
    auto* hub = aircraft->AddComponent<FighterCenterControlSystem>();
    Build(false);
    SceneObject* u = Unit("Enemy", Vector3(0.0f, 0.0f, 3000.0f));
    w.Step(1, DT);
    EXPECT_FALSE(map->IsShowUIMap());
    hub->ChangeMap();
    EXPECT_TRUE(map->IsShowUIMap());
    EXPECT_FALSE(radar->IsShowUIMap());
    EXPECT_TRUE(map->rootPanel->GetObject()->ActiveSelf());
    EXPECT_NE(map->MarkerOf(u), nullptr) << "drawn at once on the switch";
    hub->ChangeMap();
    EXPECT_FALSE(map->IsShowUIMap());
    EXPECT_TRUE(radar->IsShowUIMap());
    EXPECT_FALSE(map->rootPanel->GetObject()->ActiveSelf());
    EXPECT_FALSE(map->rootPanel_WorldSpace->GetObject()->ActiveSelf());
}

TEST_F(SatelliteMapTest, OnlyItsCameraFilmsThePanelAndItsPictureIsFilmedWithoutHaze) {
    Build(false);
    // The main view is made after the map (as the flight test scenes do).
    SceneObject* eye = w.Create("Main Camera");
    auto* main = eye->AddComponent<engine::Camera>();
    const int32_t bit = int32_t(1) << satellite::SATELLITE_UI_LAYER;
    ASSERT_NE(main->cullingMask & bit, 0);
    EXPECT_FALSE(map->sateliteCamera->Enabled()); // a hidden map films nothing
    map->ShowUIMapOnScreen(true);
    EXPECT_TRUE(map->sateliteCamera->Enabled());
    EXPECT_EQ(main->cullingMask & bit, 0);
    EXPECT_NE(map->sateliteCamera->cullingMask & bit, 0);

    // The haze and the distance cut are off for the map's own draw only: a
    // frame without a picture leaves the scene's look as it was.
    engine::RenderSettings::fog = true;
    auto* look = map->sateliteCamera->GetObject()->GetComponent<SatelliteCameraLook>();
    ASSERT_NE(look, nullptr);
    w.Step(1, DT);
    EXPECT_TRUE(look->Overriding());
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_FALSE(engine::RenderTuning::Get().distanceCulling);
    map->ShowUIMapOnScreen(false); // the camera rests: the next frame keeps the scene's look
    w.Step(1, DT);
    EXPECT_FALSE(look->Overriding());
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_TRUE(engine::RenderTuning::Get().distanceCulling);
    engine::RenderSettings::Reset();
}
