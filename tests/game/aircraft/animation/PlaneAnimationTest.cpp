/*
 * Follows an aircraft that eases from its starting pose towards a final position while its bank
 * winds down to zero, then gets its old pose back. The component is configured while its object is
 * inactive, runs frame by frame once activated, and restores the pose on deactivation.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/aircraft/animation/PlaneAnimation.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(PlaneAnimationTest, SettlesIntoPlaceLevellingTheBankAsANumberAndRestoresWhenDisabled) {
    testing_support::TestWorld w;
    SceneObject* o = w.Create("Showcase");
    o->SetActive(false);
    o->GetTransform()->SetLocalPosition({0, 10, 0});
    o->GetTransform()->SetLocalEulerAngles({0, 30, 350});
    auto* p = o->AddComponent<PlaneAnimation>();
    p->finalPosition = {0, 0, 5};
    p->lerpSpeed = 5; // factor 0.1 per 20 ms frame
    o->SetActive(true);
    EXPECT_NEAR(p->initialRotation.z, 350, 1e-3f);

    w.Step();
    // One frame covers a tenth of the gap: y 10 to 9, z 0 to 0.5, and the bank 350 to 315 (350 -
    // 0.1 × 350).
    EXPECT_NEAR(o->GetTransform()->LocalPosition().y, 9, 1e-4f);
    EXPECT_NEAR(o->GetTransform()->LocalPosition().z, 0.5f, 1e-4f);
    EXPECT_NEAR(p->currentRotation.z, 315, 1e-2f);
    // The bank runs down through 180 rather than the short way up through 360.
    float previous = p->currentRotation.z;
    bool passed180 = false;
    for (int i = 0; i < 100; ++i) {
        w.Step();
        float z = o->GetTransform()->LocalEulerAngles().z;
        EXPECT_LE(z, previous + 1e-3f);
        passed180 = passed180 || (previous > 180 && z <= 180);
        previous = z;
    }
    EXPECT_TRUE(passed180);
    // 315 × 0.9^100 is about 0.008, so a hundred frames are just enough for this limit.
    EXPECT_LT(previous, 0.01f);
    EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().y, 30, 1e-2f); // heading untouched

    o->SetActive(false);
    EXPECT_EQ(o->GetTransform()->LocalPosition(), Vector3(0, 10, 0));
    EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().z, 350, 1e-2f);
}
