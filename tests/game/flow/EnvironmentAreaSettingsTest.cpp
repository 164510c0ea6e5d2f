// The battle area: its sizes, the layout of the world-space map panels, the
// area queries and the messages for missing scene references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/SceneFile.h"
#include "engine/math/Rotation.h"
#include "engine/ui/RectTransform.h"
#include "game/displays/UIRectangle.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/flow/RegisterFlow.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Drives the battle area component through its layout calls and point queries, reading back panel
// sizes, frame thickness and logged errors. The fixture builds a world with one settings
// component, a canvas and two complete panel sets, with the canvas and every panel sized 1 by 1. A
// size still at 1 by 1 after a call therefore means nothing was written. Tests set the width,
// length and band thickness, open a LogCapture before the calls so that it sees their messages,
// then compare whole lists of sizes and errors. The last test loads its own world from scene data
// and calls the operations by name.
const char* RADAR_MISSING = "please set the radar map UI panels of the EnvironmentAreaSettings Component in the scene!";
const char* SATELITE_MISSING =
    "please set the satelite map UI panels of the EnvironmentAreaSettings Component in the scene!";
const char* CANVAS_MISSING =
    "please set the UI Canvas which render mode is world Space to the EnvironmentAreaSettings Component in the scene!";

class EnvironmentAreaSettingsTest : public ::testing::Test {
protected:
    // The canvas has to exist before the two panel sets, because Panels parents each root panel to
    // the canvas object. Type registration comes first, and the scene loading test relies on it
    // too.
    void SetUp() override {
        RegisterFlowTypes();
        area = w.Create("Environment")->AddComponent<EnvironmentAreaSettings>();
        canvas = Panel("WorldCanvas", nullptr);
        area->UICanvas_WorldSpace = canvas;
        area->radarMap_UIPanels = Panels("Radar");
        area->sateliteMap_UIPanels = Panels("Satelite");
    }

    // The 1 by 1 size is the marker the tests look for to prove that a layout call left a panel
    // alone.
    RectTransform* Panel(const std::string& name, SceneObject* parent) {
        auto* rt = w.Create(name, parent)->AddComponent<RectTransform>();
        rt->SetSizeDelta({1, 1});
        return rt;
    }
    // Root hangs under the canvas and the other four under the root. Only the environment panel
    // gets a UIRectangle, which FrameThickness reads. The prefix becomes part of the object names,
    // so "SateliteEnvironment" is the name expected in an error message below.
    EnvironmentAreaSettings::UIPanel_WorldSpace Panels(const std::string& prefix) {
        EnvironmentAreaSettings::UIPanel_WorldSpace p;
        p.rootPanel = Panel(prefix + "Root", canvas->GetObject());
        p.environmentPanel = Panel(prefix + "Environment", p.rootPanel->GetObject());
        p.environmentPanel->GetObject()->AddComponent<UIRectangle>();
        p.battleAreaPanel = Panel(prefix + "BattleArea", p.rootPanel->GetObject());
        p.battleAreaOutlinePanel = Panel(prefix + "Outline", p.rootPanel->GetObject());
        p.contentPanel = Panel(prefix + "Content", p.rootPanel->GetObject());
        return p;
    }
    // The order root, environment, battle area, outline, content is a contract: the expected size
    // lists and the index 0 for the root depend on it.
    static std::vector<RectTransform*> All(const EnvironmentAreaSettings::UIPanel_WorldSpace& p) {
        return {p.rootPanel, p.environmentPanel, p.battleAreaPanel, p.battleAreaOutlinePanel, p.contentPanel};
    }
    // A null panel yields (-1, -1) instead of being dereferenced, so lists taken before and after
    // a call can still be compared when a reference has been cleared.
    static std::vector<Vector2> Sizes(const EnvironmentAreaSettings::UIPanel_WorldSpace& p) {
        std::vector<Vector2> s;
        for (RectTransform* rt : All(p)) s.push_back(rt ? rt->SizeDelta() : Vector2(-1, -1));
        return s;
    }
    // Needs a non-null environment panel that still has its UIRectangle; neither is checked here.
    static float FrameThickness(const EnvironmentAreaSettings::UIPanel_WorldSpace& p) {
        return p.environmentPanel->GetObject()->GetComponent<UIRectangle>()->thickness;
    }
    // Writes the fields only. Panels and canvas keep their sizes until one of the layout methods
    // is called.
    void SetSizes(float width, float length, float thickness) {
        area->validBattleAreaWidth = width;
        area->validBattleAreaLength = length;
        area->invalidBattleAreaThickness = thickness;
    }

    testing_support::TestWorld w;
    EnvironmentAreaSettings* area = nullptr;
    RectTransform* canvas = nullptr;
};

} // namespace

TEST_F(EnvironmentAreaSettingsTest, InitialAreaIsThirtyFiveKilometresAndPanelsThreeTimesThat) {
    // A component outside any world shows the plain field defaults. The fixture's component keeps
    // the same defaults in this test, so the layout below works with 35000 + 2 * 35000 = 105000
    // per side.
    EnvironmentAreaSettings fresh;
    EXPECT_EQ(fresh.validBattleAreaWidth, 35000.0f);
    EXPECT_EQ(fresh.validBattleAreaLength, 35000.0f);
    EXPECT_EQ(fresh.invalidBattleAreaThickness, 35000.0f);
    EXPECT_TRUE(fresh.active);
    EXPECT_EQ(fresh.handeVisualScaleFactor(), 1.0f);

    LogCapture cap;
    area->Set_UICanvas_WorldSpace();
    area->SetRadarMapUI_UICanvasWorldSpace();
    EXPECT_EQ(canvas->SizeDelta(), Vector2(105000, 105000));
    EXPECT_EQ(Sizes(area->radarMap_UIPanels),
              (std::vector<Vector2>{{105000, 105000}, {105000, 105000}, {35000, 35000}, {35000, 35000},
                                    {105000, 105000}}));
    EXPECT_EQ(FrameThickness(area->radarMap_UIPanels), 35000.0f);
    EXPECT_TRUE(cap.Errors().empty());
}

TEST_F(EnvironmentAreaSettingsTest, MapPanelsCoverTheAreaAndTheBandDrawsTheInvalidArea) {
    // Width, length and thickness all differ, so a swapped axis would show. The band counts on
    // both sides: 12000 + 2 * 4000 = 20000 wide and 10000 + 2 * 4000 = 18000 long.
    SetSizes(12000, 10000, 4000);
    // Member pointers let one loop body check both maps: the method to call, the panel set it must
    // resize and the set it must leave alone.
    struct Case {
        const char* name;
        void (EnvironmentAreaSettings::*layout)();
        EnvironmentAreaSettings::UIPanel_WorldSpace EnvironmentAreaSettings::*panels;
        EnvironmentAreaSettings::UIPanel_WorldSpace EnvironmentAreaSettings::*untouched;
    };
    const Case cases[] = {
        {"radar", &EnvironmentAreaSettings::SetRadarMapUI_UICanvasWorldSpace, &EnvironmentAreaSettings::radarMap_UIPanels,
         &EnvironmentAreaSettings::sateliteMap_UIPanels},
        {"satelite", &EnvironmentAreaSettings::SetSateliteMapUI_UICanvasWorldSpace,
         &EnvironmentAreaSettings::sateliteMap_UIPanels, &EnvironmentAreaSettings::radarMap_UIPanels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sets go back to 1 by 1 in each pass. Without this the radar panels would still hold
        // the sizes of the first pass when the second expects them untouched.
        for (RectTransform* rt : All(area->*c.panels)) rt->SetSizeDelta({1, 1});
        for (RectTransform* rt : All(area->*c.untouched)) rt->SetSizeDelta({1, 1});
        // Through a local reference: GCC 12's vptr check of "area->*pmf" on
        // a fixture member shares one saved value between the virtual and
        // non-virtual call paths and calls with a garbage object pointer.
        EnvironmentAreaSettings& settings = *area;
        (settings.*c.layout)();
        EXPECT_EQ(Sizes(area->*c.panels), (std::vector<Vector2>{{20000, 18000}, {20000, 18000}, {12000, 10000},
                                                                 {12000, 10000}, {20000, 18000}}));
        EXPECT_EQ(FrameThickness(area->*c.panels), 4000.0f);
        EXPECT_EQ(Sizes(area->*c.untouched), std::vector<Vector2>(5, Vector2(1, 1)));

        // The frame's inner edge is the valid area's border, its outer edge the band's.
        const UIMeshBuffer& m = (area->*c.panels).environmentPanel->GetObject()->GetComponent<UIRectangle>()->GetMesh();
        // An ASSERT, because the lines below index into the vertices and must not run on a shorter
        // mesh.
        ASSERT_EQ(m.VertexCount(), 16u);
        // The mesh is centred on the panel, so the outer corner is half of 20000 by 18000,
        // negated. Going in by the thickness of 4000 gives the inner edge: 10000 - 4000 = 6000 and
        // -9000 + 4000 = -5000.
        EXPECT_EQ(m.vertices[0].position, Vector3(-10000, -9000, 0));
        EXPECT_EQ(m.vertices[2].position, Vector3(6000, -5000, 0));
    }
    area->Set_UICanvas_WorldSpace();
    EXPECT_EQ(canvas->SizeDelta(), Vector2(20000, 18000));
}

TEST_F(EnvironmentAreaSettingsTest, MissingReferencesLogAndChangeNothing) {
    SetSizes(12000, 10000, 4000);
    using Panels = EnvironmentAreaSettings::UIPanel_WorldSpace;
    // Clears one reference at a time, for both maps, so that each of the five fields is shown to
    // be required by itself.
    RectTransform* Panels::*fields[] = {&Panels::rootPanel, &Panels::environmentPanel, &Panels::battleAreaPanel,
                                        &Panels::battleAreaOutlinePanel, &Panels::contentPanel};
    for (int map = 0; map < 2; ++map) {
        Panels& panels = map == 0 ? area->radarMap_UIPanels : area->sateliteMap_UIPanels;
        for (RectTransform* Panels::*field : fields) {
            SCOPED_TRACE(std::to_string(map) + " panel " + std::to_string(field == fields[0] ? 0 : 1));
            // A copy of the five pointers. It restores the cleared field at the end of the pass,
            // and gives FrameThickness a valid environment panel in the pass where that very field
            // is null.
            Panels saved = panels;
            panels.*field = nullptr;
            // Taken after the field is cleared, so the missing panel reads (-1, -1) in both lists
            // and only a real resize makes them differ.
            const std::vector<Vector2> before = Sizes(panels);
            LogCapture cap;
            if (map == 0) area->SetRadarMapUI_UICanvasWorldSpace();
            else area->SetSateliteMapUI_UICanvasWorldSpace();
            EXPECT_EQ(cap.Errors(), std::vector<std::string>{map == 0 ? RADAR_MISSING : SATELITE_MISSING});
            EXPECT_EQ(Sizes(panels), before);
            // The set-up never assigns a thickness, so 2 is the value the UIRectangle started
            // with.
            EXPECT_EQ(FrameThickness(saved), 2.0f);
            panels = saved;
        }
    }
    // A panel destroyed since the set-up counts as missing.
    Scene::Destroy(area->radarMap_UIPanels.contentPanel->GetObject());
    // The step lets the destruction take effect before the layout call.
    w.Step(1);
    LogCapture cap;
    area->SetRadarMapUI_UICanvasWorldSpace();
    EXPECT_EQ(cap.Errors(), std::vector<std::string>{RADAR_MISSING});
    // Only the root is read, since Sizes would also go through the field of the destroyed content
    // panel.
    EXPECT_EQ(area->radarMap_UIPanels.rootPanel->SizeDelta(), Vector2(1, 1));

    area->UICanvas_WorldSpace = nullptr;
    area->Set_UICanvas_WorldSpace();
    // The capture already holds the radar message from above, so just the newest entry is
    // compared.
    EXPECT_EQ(cap.Errors().back(), CANVAS_MISSING);
}

TEST_F(EnvironmentAreaSettingsTest, EnvironmentPanelWithoutFrameOrNegativeSizesChangeNothing) {
    SceneObject* env = area->sateliteMap_UIPanels.environmentPanel->GetObject();
    // Removes the frame component but keeps the panel, so all five references are still set and a
    // different message is expected.
    Scene::Destroy(env->GetComponent<UIRectangle>());
    w.Step(1);
    {
        LogCapture cap;
        area->SetSateliteMapUI_UICanvasWorldSpace();
        EXPECT_EQ(cap.Errors(), std::vector<std::string>{
                                    "the environment panel [SateliteEnvironment] of the satelite map UI panels of the "
                                    "EnvironmentAreaSettings Component has no UIRectangle to draw the invalid battle "
                                    "area!"});
        // Even the panels that could have been resized stay at 1 by 1: a refused layout is not
        // applied in part.
        EXPECT_EQ(Sizes(area->sateliteMap_UIPanels), std::vector<Vector2>(5, Vector2(1, 1)));
    }
    // One negative size is enough to refuse the layout, and the message lists all three values.
    SetSizes(12000, -10000, 4000);
    LogCapture cap;
    area->SetRadarMapUI_UICanvasWorldSpace();
    area->Set_UICanvas_WorldSpace();
    const std::string e = "the battle area sizes of the EnvironmentAreaSettings Component must not be negative: "
                          "width [12000], length [-10000], thickness [4000]";
    // The same text twice, once for the radar layout and once for the canvas.
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{e, e}));
    EXPECT_EQ(Sizes(area->radarMap_UIPanels), std::vector<Vector2>(5, Vector2(1, 1)));
    EXPECT_EQ(canvas->SizeDelta(), Vector2(1, 1));
}

TEST_F(EnvironmentAreaSettingsTest, InactiveSettingsDoNothingEvenWithoutReferences) {
    // The cleared references below would be logged by an active component. The position away from
    // the origin would reveal a recentring.
    area->active = false;
    area->GetTransform()->SetPosition({5, 6, 7});
    area->radarMap_UIPanels.contentPanel = nullptr;
    area->sateliteMap_UIPanels.rootPanel = nullptr;
    area->UICanvas_WorldSpace = nullptr;
    LogCapture cap;
    area->SetPositionToTheSceneCenter();
    area->Set_UICanvas_WorldSpace();
    area->SetRadarMapUI_UICanvasWorldSpace();
    area->SetSateliteMapUI_UICanvasWorldSpace();
    // Entries rather than Errors, so a message of any level fails the test.
    EXPECT_TRUE(cap.Entries().empty());
    EXPECT_EQ(area->GetTransform()->Position(), Vector3(5, 6, 7));
    EXPECT_EQ(Sizes(area->radarMap_UIPanels)[0], Vector2(1, 1));
    EXPECT_EQ(canvas->SizeDelta(), Vector2(1, 1));
}

TEST_F(EnvironmentAreaSettingsTest, SceneCentrePutsTheAreaAtTheOriginUnrotatedUnscaled) {
    Transform* t = area->GetTransform();
    t->SetPosition({300, 40, -900});
    t->SetRotation(Euler(10, 45, 0));
    t->SetLocalScale({2, 3, 4});
    area->SetPositionToTheSceneCenter();
    EXPECT_EQ(t->Position(), Vector3(0, 0, 0));
    EXPECT_EQ(t->LocalScale(), Vector3(1, 1, 1));
    // A unit quaternion and its negative describe the same rotation, so w may be 1 or -1 for no
    // rotation.
    EXPECT_NEAR(std::abs(t->Rotation().w), 1.0f, 1e-6f);
}

TEST_F(EnvironmentAreaSettingsTest, AreaQueriesAroundTheObjectIgnoringHeight) {
    SetSizes(12000, 10000, 4000);
    // An object away from the origin shows that the queries measure from its position, not from
    // the world centre.
    area->GetTransform()->SetPosition({1000, 500, -2000});
    struct Case {
        Vector3 offset;
        bool valid, band;
    };
    // Half sizes are 6000 in x and 5000 in z, and the band reaches 10000 and 9000. Borders are
    // inclusive: x 6000 is still valid and 6000.5 is in the band, while 10000 is in the band and
    // 10001 is outside everything.
    const Case cases[] = {
        {{0, 0, 0}, true, false},          {{6000, 90000, 5000}, true, false}, // corner, any height
        {{-6000, -400, -5000}, true, false}, {{6000.5f, 0, 0}, false, true},
        {{0, 0, -5001}, false, true},      {{10000, 0, 9000}, false, true},     // outer corner of the band
        {{10001, 0, 0}, false, false},     {{0, 0, -9001}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y << "," << c.offset.z);
        Vector3 p = Vector3(1000, 500, -2000) + c.offset;
        EXPECT_EQ(area->IsInValidBattleArea(p), c.valid);
        EXPECT_EQ(area->IsInInvalidBattleArea(p), c.band);
        // The environment area is the union of the valid area and the band, which do not overlap
        // in these cases.
        EXPECT_EQ(area->IsInEnvironmentArea(p), c.valid || c.band);
    }
}

TEST_F(EnvironmentAreaSettingsTest, LoadedFromSceneDataAndLaidOutThroughItsOperations) {
    // The satellite panels are left out on purpose, and the frame starts with thickness 3 so that
    // the later 4000 must come from the layout.
    const char* scene = R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Root", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Env", "components": [{"type": "RectTransform"}, {"type": "UIRectangle", "thickness": 3}]},
          {"name": "Area", "components": [{"type": "RectTransform"}]},
          {"name": "Outline", "components": [{"type": "RectTransform"}]},
          {"name": "Content", "components": [{"type": "RectTransform"}]}]}]},
      {"name": "Battle", "components": [{"type": "EnvironmentAreaSettings",
        "validBattleAreaWidth": 12000, "validBattleAreaLength": 12000, "invalidBattleAreaThickness": 4000,
        "UICanvas_WorldSpace": {"ref": "Canvas"},
        "radarMap_UIPanels": {"rootPanel": {"ref": "Canvas/Root"}, "environmentPanel": {"ref": "Canvas/Root/Env"},
          "battleAreaPanel": {"ref": "Canvas/Root/Area"}, "battleAreaOutlinePanel": {"ref": "Canvas/Root/Outline"},
          "contentPanel": {"ref": "Canvas/Root/Content"}}}]}
    ]})";
    testing_support::TestWorld world;
    LogCapture cap;
    ASSERT_TRUE(LoadSceneFromString(scene, "battle.json", world.Scene()));
    auto* settings = world.Scene().Find("Battle")->GetComponent<EnvironmentAreaSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->radarMap_UIPanels.contentPanel, world.Scene().Find("Canvas/Root/Content")->GetComponent<RectTransform>());
    EXPECT_EQ(settings->sateliteMap_UIPanels.rootPanel, nullptr);
    const ComponentType* type = TypeRegistry::Find("EnvironmentAreaSettings");
    ASSERT_NE(type, nullptr);
    // Calls go through the registered names, so renaming or unregistering an operation fails here
    // even if the C++ methods still work.
    for (const char* op : {"SetPositionToTheSceneCenter", "Set_UICanvas_WorldSpace", "SetRadarMapUI_UICanvasWorldSpace"}) {
        const OperationInfo* info = type->FindOperation(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(settings, OperationArg{});
    }
    // Must come before the satellite call, whose error lands in the same capture.
    EXPECT_EQ(cap.Errors(), std::vector<std::string>{});
    EXPECT_EQ(world.Scene().Find("Canvas")->GetComponent<RectTransform>()->SizeDelta(), Vector2(20000, 20000));
    EXPECT_EQ(world.Scene().Find("Canvas/Root/Area")->GetComponent<RectTransform>()->SizeDelta(), Vector2(12000, 12000));
    EXPECT_EQ(world.Scene().Find("Canvas/Root/Env")->GetComponent<UIRectangle>()->thickness, 4000.0f);
    // The satellite panels were never set in this scene.
    type->FindOperation("SetSateliteMapUI_UICanvasWorldSpace")->call(settings, OperationArg{});
    EXPECT_EQ(cap.Errors(), std::vector<std::string>{SATELITE_MISSING});
}
