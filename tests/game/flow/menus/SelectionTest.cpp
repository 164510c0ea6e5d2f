// The area, weather and aircraft choices: what a first start shows, what the
// buttons store, unknown stored values, scenes without rain or with a short
// description list, and the start of a mission from the play button.
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "game/content/weather/RainEffect.h"
#include "game/content/weather/Weather.h"
#include "game/flow/menus/MapSelection.h"
#include "game/flow/menus/PlaneSelector.h"
#include "tests/game/flow/menus/MenuTestSupport.h"

using namespace engine;
using engine::Preferences;

namespace {

using SelectionTest = menu_test::PreferencesSandbox;

// A scene holding a map selection with both areas, both lights, the texts
// and (optionally) a rain effect; build index 0 when `inMainMenu`.
struct MapWorld {
    // Built before any object below, and owner of the scene that the map and rain pointers lead
    // into. They are good only while this world lives.
    testing_support::TestWorld w{"Boot"};
    MapSelection* map = nullptr;
    content::RainEffect* rain = nullptr;

    MapWorld(bool inMainMenu, bool withRain) {
        auto& sm = w.Engine().Scenes();
        // The order of these two entries gives the main menu index 0 and the mission index 1. The
        // scene itself is made by name below, so neither entry needs a builder.
        sm.AddToBuildList("MainMenu", nullptr);
        sm.AddToBuildList("Mission", nullptr);
        Scene* s = sm.CreateScene(inMainMenu ? "MainMenu" : "Mission");
        // The rain is not handed to the map. The map has to find it in the scene during the first
        // step, and without it the pointer here stays null.
        if (withRain) rain = s->CreateObject("Rain")->AddComponent<content::RainEffect>();
        map = s->CreateObject("Map")->AddComponent<MapSelection>();
        map->alpsTerrain = s->CreateObject("Alps");
        map->atacamaTerrain = s->CreateObject("Atacama");
        map->mapText = s->CreateObject("MapText")->AddComponent<Text>();
        map->skyBoxText = s->CreateObject("SkyText")->AddComponent<Text>();
        map->sunSunny = s->CreateObject("Sun")->AddComponent<Light>();
        map->sunRain = s->CreateObject("Overcast")->AddComponent<Light>();
        map->skySunny = content::SkyMaterial(content::WeatherKind::Sunny);
        map->skyRainy = content::SkyMaterial(content::WeatherKind::Rainy);
        // A marker that the map never writes itself: a text that still reads "-" later was left
        // alone.
        map->mapText->SetText("-");
        map->skyBoxText->SetText("-");
    }
    // Both areas are checked, so two shown at once, or none, counts as neither the Alps nor the
    // Atacama.
    bool Alps() const { return map->alpsTerrain->ActiveSelf() && !map->atacamaTerrain->ActiveSelf(); }
    bool Atacama() const { return !map->alpsTerrain->ActiveSelf() && map->atacamaTerrain->ActiveSelf(); }
};

// A selector with `models` children and `descriptions` texts.
struct PlaneWorld {
    menu_test::FlowWorld f;
    PlaneSelector* selector = nullptr;

    // Without registerMissions the build list has only the main menu, loading and target scenes,
    // so no aircraft has a mission scene of its own.
    PlaneWorld(int models, int descriptions, bool registerMissions = true) {
        auto& sm = f.w.Engine().Scenes();
        if (registerMissions)
            for (const char* m : {"F18", "F22", "F35"}) sm.AddToBuildList(m, [](Scene&) { return true; });
        Scene& s = f.w.Scene();
        // Construction is deferred until the models, descriptions, buttons and text are in place,
        // so the selector does not start on a half-filled object. FinishConstruction must stay
        // last.
        SceneObject* o = s.CreateObjectDeferred("PlaneSelector");
        o->AddComponent<LoadingHelper>();
        selector = o->AddComponent<PlaneSelector>();
        for (int i = 0; i < models; ++i) s.CreateObject("Model" + std::to_string(i), o);
        for (int i = 0; i < descriptions; ++i) selector->planeList.push_back("About aircraft " + std::to_string(i));
        selector->nextPlaneButton = s.CreateObject("Next")->AddComponent<Button>();
        selector->prevPlaneButton = s.CreateObject("Prev")->AddComponent<Button>();
        selector->planeInfo = s.CreateObject("Info")->AddComponent<Text>();
        s.FinishConstruction(o);
    }
    // Gives the index of the one active model, or -2 when none or several are active. With models
    // 0 and 2 both on, the count is 2 and the answer is -2, so no expected index can match by
    // chance.
    int Shown() const {
        int shown = -1, count = 0;
        auto* t = selector->GetTransform();
        for (size_t i = 0; i < t->ChildCount(); ++i)
            if (t->GetChild(i)->GetObject()->ActiveSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -2;
    }
};

} // namespace

TEST_F(SelectionTest, EveryChoiceKeyDefaultsToTheFirstChoice) {
    MapWorld m(true, true);
    PlaneWorld p(3, 3);
    // These names are the keys in the player's stored preferences. Renaming one would make choices
    // saved earlier read as unset.
    EXPECT_EQ(m.map->pPTerrain, "pPTerrain");
    EXPECT_EQ(m.map->pPWeather, "pPWeather");
    EXPECT_EQ(p.selector->pPPlane, "pPPlane");
    // The stored choices can be read before the first frame, while the selector's current aircraft
    // is checked only after a step.
    EXPECT_EQ(m.map->StoredTerrain(), 0);
    EXPECT_EQ(m.map->StoredWeather(), 0);
    p.f.w.Step();
    EXPECT_EQ(p.selector->currentPlane, 0);
}

TEST_F(SelectionTest, FirstStartShowsTheAlpsOnASunnyDay) {
    MapWorld m(true, true);
    // Starts away from zero, so that the zero found below must have been set by the map.
    m.rain->RainIntensity = 0.7f;
    m.w.Step();
    EXPECT_TRUE(m.Alps());
    EXPECT_EQ(m.map->mapText->GetText(), "Alps Mountain");
    EXPECT_EQ(m.map->skyBoxText->GetText(), "Sunny Day");
    // Nothing assigned this field, so the map found the rain effect by itself.
    EXPECT_EQ(m.map->rainEffect, m.rain);
    EXPECT_FLOAT_EQ(m.rain->RainIntensity, 0.0f);
    EXPECT_FLOAT_EQ(m.map->sunSunny->intensity, 1.0f);
    EXPECT_FLOAT_EQ(m.map->sunRain->intensity, 0.0f);
    EXPECT_EQ(RenderSettings::skybox, m.map->skySunny);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FALSE(Preferences::HasKey("pPTerrain")); // showing the default stores nothing
}

TEST_F(SelectionTest, ButtonsAlternateAndStoreTheChoiceAtOnce) {
    MapWorld m(true, true);
    m.w.Step();
    // The presses alternate from the Alps: Atacama stores 1, the Alps store 0, then Atacama stores
    // 1 again. The third press shows that the switch goes on round and does not stop after one
    // return.
    const struct {
        bool atacama;
        const char* text;
    } terrain[] = {{true, "Atacama Desert"}, {false, "Alps Mountain"}, {true, "Atacama Desert"}};
    for (const auto& t : terrain) {
        // Called without a step in between, so terrain, text and stored value must all change
        // within the call itself.
        m.map->TerrainSwitcher();
        EXPECT_EQ(m.Atacama(), t.atacama);
        EXPECT_EQ(m.map->mapText->GetText(), t.text);
        // Reading the file again drops what is only in memory, so the value checked next is the
        // one that was written to disk.
        Reload();
        EXPECT_EQ(Preferences::GetInt("pPTerrain", -1), t.atacama ? 1 : 0);
    }

    m.map->WeatherSwitcher();
    EXPECT_EQ(m.map->skyBoxText->GetText(), "Rainy Day");
    EXPECT_FLOAT_EQ(m.rain->RainIntensity, 1.0f);
    // The two lights trade places: rain turns the sunny one down to 0 and the overcast one up to
    // 1.
    EXPECT_FLOAT_EQ(m.map->sunSunny->intensity, 0.0f); // intensityRain
    EXPECT_FLOAT_EQ(m.map->sunRain->intensity, 1.0f);  // intensitySun
    EXPECT_EQ(RenderSettings::skybox, m.map->skyRainy);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, content::GetWeatherLook(content::WeatherKind::Rainy).fogDensity);
    EXPECT_EQ(Preferences::GetInt("pPWeather", -1), 1);
    m.map->WeatherSwitcher();
    EXPECT_EQ(m.map->skyBoxText->GetText(), "Sunny Day");
    EXPECT_EQ(Preferences::GetInt("pPWeather", -1), 0);
}

TEST_F(SelectionTest, MissionSceneAppliesTheStoredChoiceWithoutWritingTexts) {
    // Stored before the map's first step, because that is when it applies the saved choice.
    Preferences::SetInt("pPTerrain", 1);
    Preferences::SetInt("pPWeather", 1);
    MapWorld m(false, true);
    m.w.Step();
    EXPECT_TRUE(m.Atacama());
    EXPECT_FLOAT_EQ(m.rain->RainIntensity, 1.0f);
    EXPECT_EQ(RenderSettings::skybox, m.map->skyRainy);
    // Only a map in the main menu writes its labels. Here the markers survive both the first step
    // and the switch below.
    EXPECT_EQ(m.map->mapText->GetText(), "-");
    EXPECT_EQ(m.map->skyBoxText->GetText(), "-");
    m.map->TerrainSwitcher();
    EXPECT_EQ(m.map->mapText->GetText(), "-");
}

// A value no build of the game writes (an edited file) would otherwise lock
// the choice: the buttons could never change it.
TEST_F(SelectionTest, UnknownStoredValuesReadAsTheFirstChoiceAndTheButtonsStillWork) {
    Preferences::SetInt("pPTerrain", 7);
    Preferences::SetInt("pPWeather", 5);
    MapWorld m(true, true);
    // Opened before the first step, since that is where the stored values are read and both
    // warnings appear, one for each unknown value.
    LogCapture cap;
    m.w.Step();
    EXPECT_TRUE(m.Alps());
    EXPECT_EQ(m.map->skyBoxText->GetText(), "Sunny Day");
    EXPECT_EQ(cap.Warnings().size(), 2u);

    // The unknown 5 was read as choice 0, so the first press leads to choice 1, rainy. The stored
    // 5 is replaced by a valid value at that moment.
    m.map->WeatherSwitcher();
    EXPECT_EQ(m.map->skyBoxText->GetText(), "Rainy Day");
    EXPECT_EQ(Preferences::GetInt("pPWeather", -1), 1);
    m.map->TerrainSwitcher();
    EXPECT_TRUE(m.Atacama());
    EXPECT_EQ(Preferences::GetInt("pPTerrain", -1), 1);
}

TEST_F(SelectionTest, ASceneWithoutRainWarnsOnceAndStillChangesTheWeather) {
    Preferences::SetInt("pPWeather", 1);
    MapWorld m(true, false);
    LogCapture cap;
    m.w.Step();
    // The next line reads the first warning, so the test must stop here if there is none.
    ASSERT_EQ(cap.Warnings().size(), 1u);
    EXPECT_NE(cap.Warnings()[0].find("no rain effect"), std::string::npos);
    EXPECT_EQ(m.map->skyBoxText->GetText(), "Rainy Day");
    // The missing rain leaves the rest of the weather working: the overcast light and the label
    // still follow the stored choice.
    EXPECT_FLOAT_EQ(m.map->sunRain->intensity, 1.0f);
    m.map->WeatherSwitcher();
    EXPECT_EQ(m.map->skyBoxText->GetText(), "Sunny Day");
    EXPECT_TRUE(cap.Errors().empty());
}

TEST_F(SelectionTest, AircraftChoiceShowsOneModelAndEnablesOnlyTheUsefulButtons) {
    PlaneWorld p(3, 3);
    p.f.w.Step();
    const struct {
        // Each row is a change and the state it must lead to. The first row changes nothing and
        // checks the state after the first frame; the others walk 1, 2, 1, 0, with the previous
        // button off at 0 and the next button off at 2.
        int change, shown;
        bool prev, next;
    } steps[] = {{0, 0, false, true}, {+1, 1, true, true}, {+1, 2, true, false}, {-1, 1, true, true}, {-1, 0, false, true}};
    for (const auto& s : steps) {
        if (s.change != 0) p.selector->ChangePlane(s.change);
        EXPECT_EQ(p.Shown(), s.shown);
        EXPECT_EQ(p.selector->currentPlane, s.shown);
        EXPECT_EQ(p.selector->prevPlaneButton->Interactable(), s.prev) << s.shown;
        EXPECT_EQ(p.selector->nextPlaneButton->Interactable(), s.next) << s.shown;
        EXPECT_EQ(p.selector->planeInfo->GetText(), "About aircraft " + std::to_string(s.shown));
        // Unlike the area, the aircraft is stored as soon as it is shown: the first row finds a 0
        // here before any change was made.
        EXPECT_EQ(Preferences::GetInt("pPPlane", -1), s.shown);
    }
    // Past the ends (a button pressed from code): nothing changes.
    p.selector->ChangePlane(-1);
    // The choice stops at the end and does not wrap round to the last model.
    EXPECT_EQ(p.selector->currentPlane, 0);
}

TEST_F(SelectionTest, StoredAircraftIsShownAgainAndAnUnknownOneReadsAsTheFirst) {
    // With three models only 0 to 2 are valid. The 2 is kept, while 9 and -3 both fall back to 0,
    // and the fallback is written over the bad value. Each round builds a new world, as a new
    // start of the game would.
    for (int stored : {2, 9, -3}) {
        Preferences::SetInt("pPPlane", stored);
        PlaneWorld p(3, 3);
        p.f.w.Step();
        int expected = stored == 2 ? 2 : 0;
        EXPECT_EQ(p.Shown(), expected) << stored;
        EXPECT_EQ(Preferences::GetInt("pPPlane", -1), expected) << stored;
    }
}

TEST_F(SelectionTest, AShortDescriptionListNamesTheModelInstead) {
    // Three models share one description, so aircraft 1 and 2 have no text of their own.
    PlaneWorld p(3, 1);
    LogCapture cap;
    p.f.w.Step();
    EXPECT_EQ(p.selector->planeInfo->GetText(), "About aircraft 0");
    p.selector->ChangePlane(1);
    p.selector->ChangePlane(1);
    EXPECT_EQ(p.Shown(), 2);
    EXPECT_EQ(p.selector->planeInfo->GetText(), "Model2");
    // Two aircraft without a description were shown, yet the warning comes only once.
    EXPECT_EQ(cap.Warnings().size(), 1u);
    EXPECT_EQ(Preferences::GetInt("pPPlane", -1), 2);
}

TEST_F(SelectionTest, AircraftChoiceMapsToItsMissionScene) {
    PlaneWorld p(3, 3);
    // The last two cases lie just outside the range on either side and must give an empty name
    // instead of some other mission.
    const std::pair<int, const char*> cases[] = {{0, "F18"}, {1, "F22"}, {2, "F35"}, {3, ""}, {-1, ""}};
    for (const auto& [plane, scene] : cases) EXPECT_EQ(p.selector->MissionSceneFor(plane), scene) << plane;
}

TEST_F(SelectionTest, PlayPressedTwiceStartsOneLoadOfTheChosenMission) {
    PlaneWorld p(3, 3);
    p.f.w.Step();
    p.selector->ChangePlane(1);
    PlaneSelector* selector = p.selector;
    // The loading state is checked inside the frame, because after it the loading scene has taken
    // the place of the scene that holds the selector.
    menu_test::CallInFrame(p.f.w, [selector] {
        selector->LoadGame();
        EXPECT_TRUE(selector->IsLoading());
        selector->LoadGame(); // the second press of the same frame
    });
    EXPECT_EQ(LoadingHelper::GetName(), "F22");
    EXPECT_EQ(p.f.Active(), "Loading");
    // The test's loading scene waits 1 second by default, so 1.5 seconds carry it past the change
    // to the mission.
    p.f.w.Run(1.5f);
    EXPECT_EQ(p.f.Active(), "F22");
}

TEST_F(SelectionTest, MissingMissionScenesUseTheirStandInOrKeepTheMenu) {
    {
        PlaneWorld p(3, 3, false);
        p.selector->standInScenes = {"Target", "Target", "Target"};
        p.f.w.Step();
        // Opened after the first step, so that only the messages of the play button are counted.
        LogCapture cap;
        PlaneSelector* selector = p.selector;
        menu_test::CallInFrame(p.f.w, [selector] { selector->LoadGame(); });
        EXPECT_EQ(LoadingHelper::GetName(), "Target");
        EXPECT_EQ(p.f.Active(), "Loading");
        EXPECT_EQ(cap.Warnings().size(), 1u);
    }
    {
        PlaneWorld p(3, 3, false);
        p.f.w.Step();
        LogCapture cap;
        PlaneSelector* selector = p.selector;
        menu_test::CallInFrame(p.f.w, [selector] { selector->LoadGame(); });
        EXPECT_EQ(p.f.Active(), "Boot");
        EXPECT_FALSE(p.selector->IsLoading()); // the player may try again
        EXPECT_EQ(cap.Errors().size(), 1u);
    }
}
