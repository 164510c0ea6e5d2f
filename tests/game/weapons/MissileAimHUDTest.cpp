// The missile aim HUD: markers (labels, names, size, looks, clean-up), the
// multi-target state images and lock tone, and the state display colours.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Sprite.h"
#include "game/weapons/hud/MissileStateUISettings.h"
#include "tests/game/weapons/MissileSystemTestWorld.h"

using namespace weapons_test;

namespace {

class MissileAimHUDTest : public MissileSystemTestWorld {
protected:
    struct Look {
        std::shared_ptr<engine::Sprite> sprite;
        bool flash;
    };
    // A unit without a marker gives a null sprite and no flash, so the sprite is what tells a
    // missing marker from one that doesn't blink.
    Look LookOf(SceneObject* unit) {
        SceneObject* marker = MarkerOf(unit);
        if (!marker) return {nullptr, false};
        return {marker->GetComponent<engine::Image>()->GetSprite(),
                marker->GetComponent<engine::Animator>()->GetBool("flash")};
    }
    const FighterMissileSystem::AimSystemHUDInfo& Hud() const { return system->m_AimSystemHUDInfo; }
};

TEST_F(MissileAimHUDTest, MarkersCarryTypeLabelNameAndSize) {
    SceneObject* bandit = Unit("Bandit", Vector3(200, 100, 2000));
    SceneObject* friendly = Unit("Wingman", Vector3(-200, 0, 1500), "Ally");
    Begin();
    w.Step(1);
    SceneObject* tm = MarkerOf(bandit);
    SceneObject* am = MarkerOf(friendly);
    ASSERT_NE(tm, nullptr);
    ASSERT_NE(am, nullptr);
    EXPECT_EQ(ChildText(tm, 0), "TGT");
    EXPECT_EQ(ChildText(tm, 1), "Bandit");
    EXPECT_EQ(ChildText(am, 0), "Ally");
    EXPECT_EQ(ChildText(am, 1), "Wingman");
    auto* amLabel = am->GetTransform()->GetChild(0)->GetObject()->GetComponent<engine::Text>();
    EXPECT_EQ(amLabel->GetColor(), Hud().allyUILabelColor);
    EXPECT_EQ(am->GetComponent<engine::Image>()->GetSprite(), Hud().allyUISpriteItem.sprite);
    EXPECT_FALSE(am->GetComponent<engine::Animator>()->GetBool("flash"));

    auto* rect = tm->GetComponent<engine::RectTransform>();
    EXPECT_EQ(tm->GetTransform()->Parent(), Hud().UIPanel->GetTransform());
    const engine::Vector2 p = PanelPoint(bandit);
    EXPECT_NEAR(rect->AnchoredPosition().x, p.x, 0.01f);
    EXPECT_NEAR(rect->AnchoredPosition().y, p.y, 0.01f);
    // A marker's side is 3 percent of the screen diagonal: about 1468.6 * 0.03 = 44.06 at 1280 x
    // 720.
    const float size = std::sqrt(1280.0f * 1280.0f + 720.0f * 720.0f) * 0.03f;
    EXPECT_NEAR(rect->SizeDelta().x, size, 0.01f);
    EXPECT_NEAR(rect->SizeDelta().y, size, 0.01f);

    // The marker has to follow a new screen size while in use: a diagonal of 1414.2 gives 42.43.
    engine::Screen::SetSize(1000, 1000);
    w.Step(2);
    EXPECT_NEAR(MarkerOf(bandit)->GetComponent<engine::RectTransform>()->SizeDelta().x,
                std::sqrt(2.0f) * 1000.0f * 0.03f, 0.01f);
    // The screen size is global, so it is put back for the tests that run later in the same
    // process.
    engine::Screen::SetSize(1280, 720);
}

TEST_F(MissileAimHUDTest, OnlyTheSelectedUnlockedTargetBlinksThenShowsTheLockedPicture) {
    SceneObject* a = Unit("A", Vector3(500, 0, 2000));
    SceneObject* b = Unit("B", Vector3(-500, 0, 2000));
    Begin();
    w.Step(1);
    // The rest assumes that A is selected and still unlocked, so the test stops here if the setup
    // gives anything else.
    ASSERT_EQ(system->singleTargetStateInfo.target, a);
    ASSERT_FALSE(system->singleTargetStateInfo.isTargetLocked);
    EXPECT_TRUE(LookOf(a).flash);
    EXPECT_EQ(LookOf(a).sprite, Hud().targetUISpriteItem.sprite);
    EXPECT_FALSE(LookOf(b).flash);
    EXPECT_TRUE(Hud().aimSingleTargetHUDInfo.aimCursor->GetObject()->ActiveSelf()); // chasing
    // The loop ends at the frame of the lock or after 300 frames, so a lock that never comes fails
    // the next assertion instead of hanging.
    for (int i = 0; i < 300 && !system->singleTargetStateInfo.isTargetLocked; ++i) w.Step(1);
    ASSERT_TRUE(system->singleTargetStateInfo.isTargetLocked);
    w.Step(1);
    EXPECT_FALSE(LookOf(a).flash);
    EXPECT_EQ(LookOf(a).sprite, Hud().aimSingleTargetHUDInfo.targetLockedUISpriteItem.sprite);
    EXPECT_EQ(LookOf(b).sprite, Hud().targetUISpriteItem.sprite);
    EXPECT_FALSE(Hud().aimSingleTargetHUDInfo.aimCursor->GetObject()->ActiveSelf());
}

TEST_F(MissileAimHUDTest, MarkersGoWhenUnitsDieOrLeaveTheCone) {
    SceneObject* a = Unit("A", Vector3(0, 0, 2000));
    SceneObject* b = Unit("B", Vector3(300, 0, 2000));
    Begin();
    // The marker already exists when Begin() returns. Its pointer is kept because MarkerOf() finds
    // nothing once the unit is gone, and the object itself stays alive in the pool.
    SceneObject* markerA = MarkerOf(a);
    ASSERT_NE(markerA, nullptr);
    a->SetActive(false); // dies, still tagged
    w.Step(1);
    EXPECT_EQ(MarkerOf(a), nullptr);
    EXPECT_FALSE(markerA->ActiveSelf());
    EXPECT_TRUE(markerA->GetComponent<PoolItem>()->IsInPool());
    b->GetTransform()->SetPosition(Vector3(5000, 0, 100)); // out of the cone
    w.Step(1);
    EXPECT_EQ(MarkerOf(b), nullptr);
    // The map must lose its entries too, not just hide the markers.
    EXPECT_TRUE(Hud().AimSystemGameObject_UIItemDic.empty());
}

// Two units share four slots, so a unit has to be locked more than once for the count to reach 4.
TEST_F(MissileAimHUDTest, StateImagesFillByLockedSlotsAndTheToneWaitsForAll) {
    Unit("A", Vector3(-300, 0, 2000));
    Unit("B", Vector3(300, 0, 2000));
    Begin();
    system->SwitchMissileType();
    const auto& images = Hud().aimMultiTargetHUDInfo.MissileAimUIImageArray;
    ASSERT_EQ(images.size(), 4u);
    const engine::Color lockedColor = Hud().aimMultiTargetHUDInfo.missileAimUIItemLockedColor;
    const engine::Color unlockedColor = Hud().aimMultiTargetHUDInfo.missileAimUIItemUnLockedColor;
    bool sawThree = false;
    // The loop stops in the very frame that locks the fourth slot, and no frame is added, so the
    // colours and the tone must be up to date within that step.
    for (int i = 0; i < 1000 && system->multiTargetStateInfo.LockedTargetNum() < 4; ++i) {
        w.Step(1);
        // Three of four is the telling state: the images fill from the front, the last keeps its
        // unlocked colour and the tone is still off.
        if (system->multiTargetStateInfo.LockedTargetNum() == 3) {
            sawThree = true;
            for (size_t k = 0; k < 3; ++k) EXPECT_EQ(images[k]->GetColor(), lockedColor) << k;
            EXPECT_EQ(images[3]->GetColor(), unlockedColor);
            EXPECT_FALSE(lockTone->Enabled());
        }
    }
    // Without this the checks inside the loop could be passed over unnoticed, for example if the
    // count jumped from 2 to 4.
    ASSERT_TRUE(sawThree);
    ASSERT_EQ(system->multiTargetStateInfo.LockedTargetNum(), 4);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(images[k]->GetColor(), lockedColor);
    EXPECT_TRUE(lockTone->Enabled());
    for (SceneObject* unit : {system->TargetList()[0], system->TargetList()[1]}) {
        EXPECT_EQ(LookOf(unit).sprite, Hud().aimMultiTargetHUDInfo.targetLockedUISpriteItem.sprite);
        EXPECT_FALSE(LookOf(unit).flash);
    }
}

TEST_F(MissileAimHUDTest, TouchAndKeyboardColoursRecolourTheWholeStateDisplay) {
    Begin();
    MissileStateUISettings* settings = hud.missileState;
    ASSERT_NE(settings, nullptr);
    for (bool mobile : {true, false, true}) {
        settings->SetColor(mobile);
        const engine::Color outer = mobile ? settings->OuterMissileColorMobile : settings->OuterMissileColor;
        const engine::Color inner = mobile ? settings->InnerMissileColorMobile : settings->InnerMissileColor;
        for (engine::Text* t : {settings->generalMissileText, settings->generalMissileNum, settings->specialMissileText,
                                settings->specialMissileNum})
            EXPECT_EQ(t->GetColor(), inner);
        int symbols = 0;
        for (engine::RectTransform* parent :
             {settings->generalMissileStateUIParent, settings->specialMissileStateUIParent}) {
            for (engine::Transform* child : parent->GetTransform()->Children()) {
                // Each symbol has two layers: its own image takes the outer colour and its first
                // child's image the inner one, which the texts share.
                EXPECT_EQ(child->GetObject()->GetComponent<engine::Image>()->GetColor(), outer);
                EXPECT_EQ(child->GetChild(0)->GetObject()->GetComponent<engine::Image>()->GetColor(), inner);
                ++symbols;
            }
        }
        // Counting guards against empty parents, for which the loops above would check nothing.
        EXPECT_EQ(symbols, 8);
    }
}

TEST_F(MissileAimHUDTest, SystemWithoutHUDStillLocksAndFires) {
    SceneObject* target = Unit("Bandit", Vector3(300, 0, 2000));
    // Capturing starts before Begin() so that errors logged during setup count as well.
    engine::LogCapture cap;
    Begin(false);
    w.Step(2);
    // With no HUD the lock is there within two frames, while the test with the cursor above is
    // still unlocked after one and allows up to 300 more.
    EXPECT_TRUE(system->singleTargetStateInfo.isTargetLocked);
    system->LaunchMissile();
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0]->AttackTarget(), target);
    EXPECT_TRUE(cap.Errors().empty());
}

} // namespace
