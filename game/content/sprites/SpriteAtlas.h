#pragma once
// The HUD's and displays' pictures, drawn with signed-distance shapes into
// one atlas texture at start-up: lock boxes, target and ally markers, radar
// icons, missile state icons, the gun heat gauge, compass rose, range
// rings, buttons and the on-screen joystick. Pictures are white where the
// UI tints them (markers, icons) and coloured where they carry their own
// look (buttons, joystick). The blood overlay and the menu background are
// full-size textures of their own.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIRect.h"

namespace engine {
class Sprite;
class Texture;
} // namespace engine

namespace content {

namespace sprites {
inline constexpr const char* WHITE = "White";
inline constexpr const char* LOCK_BOX = "LockBox";
inline constexpr const char* LOCK_CURSOR_SINGLE = "LockCursorSingle";
inline constexpr const char* LOCK_CURSOR_MULTI = "LockCursorMulti";
inline constexpr const char* TARGET_MARKER = "TargetMarker";
inline constexpr const char* TARGET_MARKER_SELECTED = "TargetMarkerSelected";
inline constexpr const char* TARGET_MARKER_LOCKED = "TargetMarkerLocked";
inline constexpr const char* ALLY_MARKER = "AllyMarker";
inline constexpr const char* RADAR_UNIT = "RadarUnit";
inline constexpr const char* RADAR_PLAYER = "RadarPlayer";
inline constexpr const char* RADAR_MISSILE = "RadarMissile";
inline constexpr const char* RADAR_EDGE_ARROW = "RadarEdgeArrow";
inline constexpr const char* MISSILE_ICON_OUTER = "MissileIconOuter";
inline constexpr const char* MISSILE_ICON_INNER = "MissileIconInner";
inline constexpr const char* SPECIAL_MISSILE_ICON_OUTER = "SpecialMissileIconOuter";
inline constexpr const char* SPECIAL_MISSILE_ICON_INNER = "SpecialMissileIconInner";
inline constexpr const char* MISSILE_AIM_STATE = "MissileAimState";
inline constexpr const char* GUN_HEAT_GAUGE = "GunHeatGauge";
inline constexpr const char* GUN_HEAT_FRAME = "GunHeatGaugeFrame";
inline constexpr const char* CROSSHAIR = "Crosshair";
inline constexpr const char* COMPASS_ROSE = "CompassRose";
inline constexpr const char* RANGE_RING = "RangeRing";
inline constexpr const char* RADAR_BACKGROUND = "RadarBackground";
inline constexpr const char* MISSILE_WARNING = "MissileWarning";
inline constexpr const char* BUTTON = "Button";
inline constexpr const char* BUTTON_PRESSED = "ButtonPressed";
inline constexpr const char* ROUND_BUTTON = "RoundButton";
inline constexpr const char* PANEL = "Panel";
inline constexpr const char* JOYSTICK_BASE = "JoystickBase";
inline constexpr const char* JOYSTICK_KNOB = "JoystickKnob";
inline constexpr const char* BULLET_ICON = "BulletIcon";
inline constexpr const char* HIT_MARKER = "HitMarker";
} // namespace sprites

class SpriteAtlas {
public:
    // The shared atlas, drawn on first use.
    static SpriteAtlas& Get();

    const std::shared_ptr<engine::Texture>& GetTexture() const { return m_Texture; }
    // The picture by name (sprites::...); null with an error for unknown names.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name) const;
    bool Has(const std::string& name) const { return m_Entries.count(name) != 0; }
    // Pixel rectangle in the atlas (origin bottom-left); empty for unknown names.
    engine::Rect GetRect(const std::string& name) const;
    std::vector<std::string> Names() const;
    // Time it took to draw the atlas, milliseconds.
    double BuildMilliseconds() const { return m_BuildMs; }

    // Full-screen red damage vignette with splatter (alpha = strength).
    static std::shared_ptr<engine::Texture> BloodOverlayTexture();
    // The menus' backdrop: a dusk sky gradient with a horizon and contrails.
    static std::shared_ptr<engine::Texture> MenuBackgroundTexture();

    SpriteAtlas();

private:
    struct Entry {
        engine::Rect rect;
        std::shared_ptr<engine::Sprite> sprite;
    };
    std::shared_ptr<engine::Texture> m_Texture;
    std::map<std::string, Entry> m_Entries;
    double m_BuildMs = 0;
};

} // namespace content
