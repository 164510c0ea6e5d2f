/*
 * Spawns player aircraft from their templates and checks the finished objects rather than the way
 * they are built. One test walks the type list, compares each template with its asset path, then
 * inspects the spawned copy for its systems, configured values and object references. Another
 * flies a spawned aircraft through simulated key presses and world steps, so input, hub, flight
 * and animation have to work together. The last asks for a type that does not exist. The component
 * types are registered in the fixture before a test body first asks for a template.
 */
#include "engine/core/FieldIO.h"
#include "engine/data/AssetRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/AudioSource.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/hub/FighterConfiguration.h"
#include "game/content/aircraft/PartNames.h"
#include "tests/game/aircraft/hub/AircraftTestSupport.h"

using namespace engine;

namespace {

// SetUp runs anew for each test, so these registrations are repeated within one process and have
// to tolerate that. The base world comes first.
class PlayerAircraftTest : public aircraft_test::AircraftWorld {
protected:
    void SetUp() override {
        AircraftWorld::SetUp();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterParticleTypes();
        RegisterAudioTypes();
    }
};

// Names of the object fields of a component that are set / not set.
void ObjectFields(Component* c, std::vector<std::string>& set, std::vector<std::string>& unset) {
    // The component describes itself into the writer, and the result is then scanned for object
    // pointers. Array elements are filed under the array's own name, so a half-filled array
    // appears in both lists, once per element. Pointers nested deeper than that are not looked at.
    FieldWriter w;
    c->Fields(w);
    for (const auto& [name, node] : w.Result().members) {
        if (node.kind == FieldNode::Kind::ObjectPtr) (node.object ? set : unset).push_back(name);
        if (node.kind == FieldNode::Kind::Array)
            for (const FieldNode& item : node.items)
                if (item.kind == FieldNode::Kind::ObjectPtr) (item.object ? set : unset).push_back(name);
    }
}

} // namespace

TEST_F(PlayerAircraftTest, EachTypeCarriesEverySystemOnItsRootWithItsConfiguration) {
    for (const std::string& type : player_aircraft::Types()) {
        SCOPED_TRACE(type);
        SceneObject* t = player_aircraft::Template(type);
        // A failed ASSERT leaves the whole test, so the types after this one go unchecked.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(AssetRegistry::TemplatePathOf(t), "Assets/AeroDuel/FighterConfigs/Player/" + type);
        EXPECT_EQ(player_aircraft::Template(type), t); // built once

        SceneObject* a = player_aircraft::Spawn(w.Scene(), type, {0, 2000, 0});
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Name(), type);
        EXPECT_NE(a->GetComponent<FighterCenterControlSystem>(), nullptr);
        EXPECT_NE(a->GetComponent<FighterHardwareInputSystem>(), nullptr);
        EXPECT_NE(a->GetComponent<FighterMobileInputSystem>(), nullptr);
        EXPECT_NE(a->GetComponent<FighterHUDSystem>(), nullptr);
        EXPECT_NE(a->GetComponent<FighterCameraSystem>(), nullptr);
        EXPECT_NE(a->GetComponent<FighterMachineGunSystem>(), nullptr);
        EXPECT_NE(a->GetComponent<FighterRadarSystem>(), nullptr);
        EXPECT_NE(a->GetComponent<FighterSateliteSystem>(), nullptr);
        auto* missile = a->GetComponent<FighterMissileSystem>();
        ASSERT_NE(missile, nullptr);
        EXPECT_EQ(missile->specialMissileNum, 30); // the configuration's value, not the system's 36
        auto* anim = a->GetComponent<FighterAnimationSystem>();
        ASSERT_NE(anim, nullptr);
        std::vector<std::string> set, unset;
        ObjectFields(anim, set, unset);
        // The message is evaluated only on failure, when the list has at least one name, so
        // front() is valid there.
        EXPECT_TRUE(unset.empty()) << "unbound part " << unset.front();
        // Without a minimum count, a component that reported no object fields would pass the check
        // above.
        EXPECT_GE(set.size(), 12u);

        auto* flight = a->GetComponent<FighterFlightSystem>();
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->accelerate_Settings.thrustMinWait, 0.0f); // configuration: 0, flight default: 3
        EXPECT_EQ(flight->highSpeedEffectInfo.fadeSpeedDamping, 10.0f);
        // An empty array would let the loop below pass without checking anything.
        EXPECT_FALSE(flight->tailFlameArray.empty());
        for (const auto& f : flight->tailFlameArray) {
            ASSERT_NE(f.tailFlameParticleSystem, nullptr);
            // A reference still pointing into the template would be non-null too; only the parent
            // check tells the two apart.
            EXPECT_TRUE(f.tailFlameParticleSystem->GetTransform()->IsChildOf(a->GetTransform())); // the copy's own
        }
        ASSERT_NE(flight->engineSoundInfo.engineAudioSource, nullptr);
        EXPECT_TRUE(flight->engineSoundInfo.engineAudioSource->GetTransform()->IsChildOf(a->GetTransform()));
        auto* body = a->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_NE(a->GetComponent<BoxCollider>(), nullptr);
        auto* config = a->GetComponent<FighterConfiguration>();
        ASSERT_NE(config, nullptr);
        EXPECT_NE(config->cockpitPoint, nullptr);
        EXPECT_FALSE(config->generalMissileMountInfos.empty());
    }
}

TEST_F(PlayerAircraftTest, SpawnedAircraftFliesWithTheKeyboardAndMovesItsSurfaces) {
    SceneObject* a = player_aircraft::Spawn(w.Scene(), "F22", {0, 2000, 0});
    ASSERT_NE(a, nullptr);
    w.Step();
    auto* hub = a->GetComponent<FighterCenterControlSystem>();
    EXPECT_EQ(hub->ActiveInputSystem(), a->GetComponent<FighterHardwareInputSystem>());
    Input::SetKey(Key::I, true);
    Input::SetKey(Key::W, true);
    // Both keys stay down for 50 frames, one second at 0.02 s each.
    w.Step(50);
    auto* flight = a->GetComponent<FighterFlightSystem>();
    // The forward vector's y is the sine of the climb angle, so 0.3 means more than about 17
    // degrees.
    EXPECT_GT(a->GetTransform()->Forward().y, 0.3f); // nose up
    EXPECT_GT(flight->Get_Speed_KMPH(), 600.0f);
    EXPECT_TRUE(flight->Get_AB());
    SceneObject* elevator = content::parts::FindPart(a, content::parts::LEFT_ELEVATOR);
    ASSERT_NE(elevator, nullptr);
    // Taking the length makes the check independent of the deflection's axis and sign.
    EXPECT_GT(glm::length(elevator->GetTransform()->LocalEulerAngles()), 1.0f); // deflected
}

TEST_F(PlayerAircraftTest, UnknownTypeIsRefused) {
    // The capture has to exist before the call, or the error logged by Spawn would be missed.
    LogCapture cap;
    EXPECT_EQ(player_aircraft::Spawn(w.Scene(), "F16"), nullptr);
    EXPECT_EQ(cap.Errors().size(), 1u);
}
