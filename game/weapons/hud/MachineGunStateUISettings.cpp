/*
 * Applies one of two colours to the bullet symbols and the two texts, and remembers which set was
 * chosen last.
 */
#include "game/weapons/hud/MachineGunStateUISettings.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void MachineGunStateUISettings::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "bulletUIParent", bulletUIParent);
    engine::Field(v, "bulletText", bulletText);
    engine::Field(v, "bulletNum", bulletNum);
    engine::Field(v, "bulletColor", bulletColor);
    engine::Field(v, "bulletColorMobile", bulletColorMobile);
}

// Elements that are missing or destroyed are skipped, but m_Mobile changes regardless. Colours are
// pushed only here, so a new bulletColor shows after the next call, and symbols added later need
// another one.
void MachineGunStateUISettings::SetColor(bool mobile) {
    m_Mobile = mobile;
    const engine::Color& c = mobile ? bulletColorMobile : bulletColor;
    if (engine::Alive(bulletUIParent)) {
        for (engine::Transform* child : bulletUIParent->GetTransform()->Children())
            if (auto* image = child->GetObject()->GetComponent<engine::Image>()) image->SetColor(c);
    }
    for (engine::Text* text : {bulletText, bulletNum})
        if (engine::Alive(text)) text->SetColor(c);
}
