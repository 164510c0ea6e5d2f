// The gun's state display: touch and keyboard colours on the bullet symbols
// and both texts.

#include <gtest/gtest.h>

#include "game/weapons/hud/MachineGunStateUISettings.h"
#include "tests/game/weapons/GunTestWorld.h"

using namespace weapons_test;
using engine::Color;

namespace {

// Adds nothing of its own; the tests take UIElement(), with its ready RectTransform, from the
// shared fixture.
class GunStateUITest : public GunTestWorld {};

TEST_F(GunStateUITest, SetColorPaintsSymbolsAndTextsForTouchOrKeyboard) {
    SceneObject* display = UIElement("GunState");
    auto* s = display->AddComponent<MachineGunStateUISettings>();
    s->bulletUIParent = UIElement("Bullets", display)->GetComponent<engine::RectTransform>();
    std::vector<engine::Image*> symbols;
    // Three symbols, so that painting just the first child would fail the check.
    for (int i = 0; i < 3; ++i)
        symbols.push_back(UIElement("Symbol", s->bulletUIParent->GetObject())->AddComponent<engine::Image>());
    UIElement("Spacer", s->bulletUIParent->GetObject()); // no image: skipped
    s->bulletText = UIElement("Label", display)->AddComponent<engine::Text>();
    s->bulletNum = UIElement("Count", display)->AddComponent<engine::Text>();
    s->bulletColor = Color(0.1f, 0.9f, 0.2f, 1.0f);
    s->bulletColorMobile = Color(1.0f, 1.0f, 1.0f, 0.6f);

    struct Case {
        bool mobile;
        Color expected;
    };
    // Touch comes first and keyboard second, so the second pass also proves that a colour already
    // painted is overwritten. Each Case copies its colour before SetColor runs, so the expected
    // values can't follow a change made by the call.
    for (const Case& c : {Case{true, s->bulletColorMobile}, Case{false, s->bulletColor}}) {
        s->SetColor(c.mobile);
        EXPECT_EQ(s->IsMobileColor(), c.mobile);
        for (engine::Image* image : symbols) EXPECT_EQ(image->GetColor(), c.expected) << c.mobile;
        EXPECT_EQ(s->bulletText->GetColor(), c.expected);
        EXPECT_EQ(s->bulletNum->GetColor(), c.expected);
    }
}

// The parent and both texts are left unassigned here, and SetColor must pass over them for either
// value without logging an error.
TEST_F(GunStateUITest, MissingElementsAreSkipped) {
    auto* s = UIElement("GunState")->AddComponent<MachineGunStateUISettings>();
    engine::LogCapture cap;
    s->SetColor(true);
    s->SetColor(false);
    EXPECT_TRUE(cap.Errors().empty());
}

} // namespace
