/*
 * Recolours the missile state display for touch or keyboard play. SetColor picks one outer/inner
 * pair, paints the texts itself and hands both symbol parents to ColorSymbols, which walks the
 * children present at that moment. The mode is not stored, so symbols added or colours edited
 * later show the change only after another SetColor call.
 */
#include "game/weapons/hud/MissileStateUISettings.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void MissileStateUISettings::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "generalMissileStateUIParent", generalMissileStateUIParent);
    engine::Field(v, "specialMissileStateUIParent", specialMissileStateUIParent);
    engine::Field(v, "generalMissileText", generalMissileText);
    engine::Field(v, "generalMissileNum", generalMissileNum);
    engine::Field(v, "specialMissileText", specialMissileText);
    engine::Field(v, "specialMissileNum", specialMissileNum);
    engine::Field(v, "OuterMissileColor", OuterMissileColor);
    engine::Field(v, "InnerMissileColor", InnerMissileColor);
    engine::Field(v, "OuterMissileColorMobile", OuterMissileColorMobile);
    engine::Field(v, "InnerMissileColorMobile", InnerMissileColorMobile);
}

void MissileStateUISettings::SetColor(bool mobile) {
    const engine::Color& outer = mobile ? OuterMissileColorMobile : OuterMissileColor;
    const engine::Color& inner = mobile ? InnerMissileColorMobile : InnerMissileColor;
    // Texts have no outer part and take the inner colour: SetColor(true) gives them
    // InnerMissileColorMobile. An unset or destroyed text is skipped and the rest are still
    // painted.
    for (engine::Text* text : {generalMissileText, generalMissileNum, specialMissileText, specialMissileNum})
        if (engine::Alive(text)) text->SetColor(inner);
    ColorSymbols(generalMissileStateUIParent, outer, inner);
    ColorSymbols(specialMissileStateUIParent, outer, inner);
}

void MissileStateUISettings::ColorSymbols(engine::RectTransform* parent, const engine::Color& outer,
                                          const engine::Color& inner) {
    if (!engine::Alive(parent)) return;
    for (engine::Transform* child : parent->GetTransform()->Children()) {
        if (auto* image = child->GetObject()->GetComponent<engine::Image>()) image->SetColor(outer);
        // Only the first child counts as the inner image; further children keep their colour. A
        // symbol without children still gets its outer colour above.
        engine::Transform* first = child->GetChild(0);
        if (!first) continue;
        if (auto* image = first->GetObject()->GetComponent<engine::Image>()) image->SetColor(inner);
    }
}
