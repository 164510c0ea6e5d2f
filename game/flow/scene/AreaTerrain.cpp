/*
 * Turns the component's area, seed and sizes into a landscape when it is first enabled, and
 * reports an error if no root comes back.
 */
#include "game/flow/scene/AreaTerrain.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/content/terrain/Area.h"

template <>
const engine::EnumInfo* engine::EnumNames<AreaTerrain::Area>() {
    // Each number must equal the enumerator's value in the class.
    static EnumInfo info{{{"Alps", 0}, {"Desert", 1}}};
    return &info;
}

void AreaTerrain::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "area", area);
    Field(v, "seed", seed);
    Field(v, "validBattleAreaWidth", validBattleAreaWidth);
    Field(v, "validBattleAreaLength", validBattleAreaLength);
    Field(v, "invalidBattleAreaThickness", invalidBattleAreaThickness);
}

void AreaTerrain::OnEnable() {
    if (m_Built) return;
    // Set before the build, so a failed attempt isn't repeated at the next enable.
    m_Built = true;
    content::AreaLayout layout;
    layout.validBattleAreaWidth = validBattleAreaWidth;
    layout.validBattleAreaLength = validBattleAreaLength;
    layout.invalidBattleAreaThickness = invalidBattleAreaThickness;
    // Any value other than Desert gives the Alps.
    content::AreaKind kind = area == Area::Desert ? content::AreaKind::Desert : content::AreaKind::Alps;
    // A negative seed wraps round: -1 becomes 4294967295.
    content::AreaObjects made =
        content::BuildArea(*GetObject()->GetScene(), kind, static_cast<uint32_t>(seed), layout, GetObject());
    if (!made.root) engine::Log::Error("AreaTerrain on {0}: the landscape could not be made", GetObject()->Name());
}
