// The head-up display: speed and altitude follow the aircraft (speed
// measured from its motion in the physics steps), the flight-path marker
// shows where it goes relative to the nose, and the cockpit form with its
// pitch ladder and heading tape follows the camera's cockpit-view event.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/math/Rotation.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game/aircraft/hud/FighterHUDSystem.h"
#include "game/aircraft/hud/HUDBuilder.h"
#include "game/aircraft/hud/RegisterHUD.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float DT = 0.02f;

// Moves its object by a constant velocity in each physics step.
class Mover : public engine::Component {
    ENGINE_COMPONENT(Mover)
    Vector3 velocity{0.0f};

protected:
    void FixedUpdate() override {
        auto* t = GetTransform();
        t->SetPosition(t->Position() + velocity * engine::Time::DeltaTime());
    }
};

class HUDTest : public ::testing::Test {
protected:
    HUDTest() {
        engine::RegisterUITypes();
        RegisterHUDTypes();
        engine::Screen::SetSize(1280, 720);
        engine::InstallUIModule();
        aircraft = w.Create("Player");
        mover = aircraft->AddComponent<Mover>();
        hud = aircraft->AddComponent<FighterHUDSystem>();
        hud::BuildHUD(w.Scene(), *hud);
    }

    std::string Speed() const { return hud->speedAndAltInfo.speedText->GetText(); }
    std::string Alt() const { return hud->speedAndAltInfo.altText->GetText(); }
    Vector2 Marker() const { return hud->vectorHUDInfo.vector->AnchoredPosition(); }

    testing_support::TestWorld w;
    SceneObject* aircraft = nullptr;
    Mover* mover = nullptr;
    FighterHUDSystem* hud = nullptr;
};

} // namespace

TEST_F(HUDTest, SpeedAltitudeAndFlightPathFollowTheAircraft) {
    aircraft->GetTransform()->SetPosition(Vector3(0.0f, 1500.0f, 0.0f));
    mover->velocity = Vector3(0.0f, 0.0f, 250.0f); // 900 km/h straight ahead
    w.Step(5, DT);
    EXPECT_NEAR(glm::length(hud->FighterVelocity()), 250.0f, 0.01f);
    EXPECT_EQ(Speed(), "900");
    EXPECT_EQ(Alt(), "1500");
    EXPECT_NEAR(Marker().x, 0.0f, 0.01f);
    EXPECT_NEAR(Marker().y, 0.0f, 0.01f);

    // Climbing at 2 degrees off the nose, drifting right: the marker moves up and right, 15 units per degree.
    const float up = std::tan(2.0f / 57.2957795f) * 250.0f;
    const float right = std::tan(1.0f / 57.2957795f) * 250.0f;
    mover->velocity = Vector3(right, up, 250.0f);
    w.Step(3, DT);
    EXPECT_NEAR(Marker().x, 15.0f, 0.2f);
    EXPECT_NEAR(Marker().y, 30.0f * std::cos(1.0f / 57.3f), 0.3f);
    EXPECT_GT(std::stoi(Alt()), 1500);

    // Far off the nose the marker is pinned inside its panel (440 x 320, marker 30).
    mover->velocity = Vector3(250.0f, 0.0f, 0.0f);
    w.Step(2, DT);
    EXPECT_NEAR(Marker().x, 220.0f - 15.0f, 0.01f);

    // Standing still: zero speed, marker centred (no direction to show).
    mover->velocity = Vector3(0.0f);
    w.Step(2, DT);
    EXPECT_EQ(Speed(), "0");
    EXPECT_NEAR(Marker().x, 0.0f, 0.01f);
    EXPECT_NEAR(Marker().y, 0.0f, 0.01f);
}

TEST_F(HUDTest, CockpitFormFollowsTheCockpitViewEvent) {
    w.Step(1, DT);
    auto& c = hud->cockpitHUDInfo;
    EXPECT_FALSE(hud->IsCockpitHUD());
    EXPECT_FALSE(c.cockpitPanel->GetObject()->ActiveSelf());
    // The camera's event, as the hub wires it.
    engine::CallbackList<bool> isInCockpitView;
    isInCockpitView.Add(hud, &FighterHUDSystem::ShowCockpitHUDInterface);
    engine::SafeEvent::Invoke(isInCockpitView, true);
    EXPECT_TRUE(hud->IsCockpitHUD());
    EXPECT_TRUE(c.cockpitPanel->GetObject()->ActiveSelf());
    // The ordinary read-outs stay in both forms.
    EXPECT_TRUE(hud->speedAndAltInfo.speedText->GetObject()->ActiveInHierarchy());

    // Nose 15 degrees up, heading 47, banked right 20: the ladder slides down by
    // the remainder above the 10-degree rung and turns with the bank; labels follow.
    aircraft->GetTransform()->SetRotation(engine::Euler(-15.0f, 47.0f, -20.0f));
    w.Step(1, DT);
    EXPECT_NEAR(hud->PitchDegrees(), 15.0f, 0.01f);
    EXPECT_NEAR(hud->HeadingDegrees(), 47.0f, 0.01f);
    EXPECT_NEAR(std::abs(hud->BankDegrees()), 20.0f, 0.01f);
    EXPECT_NEAR(c.hLinesChild->AnchoredPosition().y, -5.0f * c.HLinesOneDegreeValue, 0.01f);
    EXPECT_NEAR(std::abs(c.hLinesParent->GetTransform()->LocalEulerAngles().z - 180.0f), 160.0f, 0.01f);
    ASSERT_EQ(c.HlineTextArray.size(), 8u); // rungs -40..40 without the horizon's label
    std::vector<std::string> labels;
    for (engine::Text* t : c.HlineTextArray) labels.push_back(t->GetText());
    EXPECT_EQ(labels, (std::vector<std::string>{"-30", "-20", "-10", "0", "20", "30", "40", "50"}));
    EXPECT_EQ(c.directionText->GetText(), "047");
    // North's mark sits 47 degrees left of the centre, east's 43 right.
    EXPECT_NEAR(c.DirectionSteps[0]->AnchoredPosition().x, -47.0f * c.DirectionStepPerDegreeDistance, 0.01f);
    EXPECT_NEAR(c.DirectionSteps[9]->AnchoredPosition().x, 43.0f * c.DirectionStepPerDegreeDistance, 0.01f);

    // Switched off: the cockpit HUD keeps its last state.
    c.IfUpdateCockpitHUD = false;
    aircraft->GetTransform()->SetRotation(engine::Euler(0.0f, 300.0f, 0.0f));
    w.Step(1, DT);
    EXPECT_EQ(c.directionText->GetText(), "047");
    c.IfUpdateCockpitHUD = true;
    w.Step(1, DT);
    EXPECT_EQ(c.directionText->GetText(), "300");

    engine::SafeEvent::Invoke(isInCockpitView, false);
    EXPECT_FALSE(hud->IsCockpitHUD());
    EXPECT_FALSE(c.cockpitPanel->GetObject()->ActiveSelf());
}

TEST_F(HUDTest, AHUDWithoutItsSceneContentDoesNothingAndDoesNotCrash) {
    SceneObject* bare = w.Create("Bare");
    auto* h = bare->AddComponent<FighterHUDSystem>();
    w.Step(3, DT);
    h->ShowCockpitHUDInterface(true);
    w.Step(2, DT);
    EXPECT_TRUE(h->IsCockpitHUD());
    EXPECT_EQ(glm::length(h->FighterVelocity()), 0.0f);
}
