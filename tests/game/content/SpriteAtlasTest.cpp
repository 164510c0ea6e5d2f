// The HUD atlas: every named picture is there, inside the texture, drawn
// (not empty) and apart from the others; the full-size overlays exist.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/content/sprites/SpriteAtlas.h"

using namespace content;

// Checks the HUD atlas and the overlays built beside it. The first test walks a hand-kept list of
// names and, for each, goes from the sprite to its rect to the alpha bytes of the shared texture,
// keeping the rects already passed so that a new one can be compared with them. The other tests
// ask for a name that does not exist and sample single pixels of the full-size overlay. All of
// them read the one atlas behind Get(), so they should leave it unchanged.
TEST(SpriteAtlas, EveryNamedSpriteIsDrawnInItsOwnRect) {
    SpriteAtlas& atlas = SpriteAtlas::Get();
    auto tex = atlas.GetTexture();
    ASSERT_NE(tex, nullptr);
    const char* names[] = {sprites::WHITE, sprites::LOCK_BOX, sprites::LOCK_CURSOR_SINGLE, sprites::LOCK_CURSOR_MULTI,
                           sprites::TARGET_MARKER, sprites::TARGET_MARKER_SELECTED, sprites::TARGET_MARKER_LOCKED,
                           sprites::ALLY_MARKER, sprites::RADAR_UNIT, sprites::RADAR_PLAYER, sprites::RADAR_MISSILE,
                           sprites::RADAR_EDGE_ARROW, sprites::MISSILE_ICON_OUTER, sprites::MISSILE_ICON_INNER,
                           sprites::SPECIAL_MISSILE_ICON_OUTER, sprites::SPECIAL_MISSILE_ICON_INNER,
                           sprites::MISSILE_AIM_STATE, sprites::GUN_HEAT_GAUGE, sprites::GUN_HEAT_FRAME,
                           sprites::CROSSHAIR, sprites::COMPASS_ROSE, sprites::RANGE_RING, sprites::RADAR_BACKGROUND,
                           sprites::MISSILE_WARNING, sprites::BUTTON, sprites::BUTTON_PRESSED, sprites::ROUND_BUTTON,
                           sprites::PANEL, sprites::JOYSTICK_BASE, sprites::JOYSTICK_KNOB,
                           sprites::BULLET_ICON, sprites::HIT_MARKER};
    // The sizes must match both ways: the list holds 32 names, so a sprite added to the atlas
    // fails here until it is listed too.
    EXPECT_EQ(atlas.Names().size(), std::size(names));
    const auto& px = tex->Pixels();
    std::vector<engine::Rect> seen;
    for (const char* name : names) {
        ASSERT_TRUE(atlas.Has(name)) << name;
        auto sprite = atlas.GetSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->GetTexture(), tex);
        engine::Rect r = atlas.GetRect(name);
        EXPECT_GT(r.width, 0) << name;
        EXPECT_GT(r.height, 0) << name;
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.XMax(), tex->Width());
        EXPECT_LE(r.YMax(), tex->Height());
        // Drawn: a fair share of its pixels are visible, but not all of
        // them for the outlines.
        int visible = 0, total = 0;
        // Pixels are four bytes each, row after row, and offset 3 is alpha. In a texture 256 wide,
        // pixel (3, 2) has its alpha at (2 * 256 + 3) * 4 + 3 = 2063.
        for (int y = int(r.y); y < int(r.YMax()); ++y)
            for (int x = int(r.x); x < int(r.XMax()); ++x, ++total)
                if (px[(size_t(y) * tex->Width() + x) * 4 + 3] > 16) ++visible;
        // Integer division: a 32 by 32 rect has 1024 pixels, so at least 26 must be visible, while
        // a rect under 40 pixels needs just one.
        EXPECT_GT(visible, total / 40) << name;
        for (const auto& o : seen)
            EXPECT_FALSE(r.x < o.XMax() && o.x < r.XMax() && r.y < o.YMax() && o.y < r.YMax()) << name << " overlaps";
        // Added after the comparison, otherwise each rect would overlap itself. Rects that merely
        // share an edge pass, because the comparisons are strict.
        seen.push_back(r);
    }
    // Stretchable pictures carry a nine-slice border.
    EXPECT_TRUE(atlas.GetSprite(sprites::BUTTON)->HasBorder());
    EXPECT_TRUE(atlas.GetSprite(sprites::PANEL)->HasBorder());
    EXPECT_FALSE(atlas.GetSprite(sprites::LOCK_BOX)->HasBorder());
}

TEST(SpriteAtlas, UnknownNameIsReported) {
    engine::LogCapture cap;
    EXPECT_EQ(SpriteAtlas::Get().GetSprite("NoSuchSprite"), nullptr);
    // Counted before GetRect runs, so this covers the report from GetSprite alone.
    EXPECT_EQ(cap.Errors().size(), 1u);
    EXPECT_EQ(SpriteAtlas::Get().GetRect("NoSuchSprite").width, 0.0f);
}

TEST(SpriteAtlas, BloodOverlayIsClearInTheMiddleAndRedAtTheEdges) {
    auto t = SpriteAtlas::BloodOverlayTexture();
    ASSERT_NE(t, nullptr);
    const auto& px = t->Pixels();
    int w = t->Width(), h = t->Height();
    auto alpha = [&](int x, int y) { return px[(size_t(y) * w + x) * 4 + 3]; };
    EXPECT_LT(alpha(w / 2, h / 2), 10);
    EXPECT_GT(alpha(2, 2), 150);
    // Compares the first byte of pixel (2, 2) with its second, red against green.
    EXPECT_GT(px[(size_t(2) * w + 2) * 4], px[(size_t(2) * w + 2) * 4 + 1]); // red
    auto menu = SpriteAtlas::MenuBackgroundTexture();
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(menu->Width(), menu->Height());
}
