/*
 * Gives the service panels their shared building blocks and a shared pause. Element places an
 * object, and Picture, Label or Box then adds one graphic to it; LabelButton combines these into a
 * clickable whole. The pause is counted, so several panels can hold it at once: the first hold
 * saves the game's time scale and audio state, and the last release restores them.
 */
#include "game/services/ServicesUI.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIElements.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/services/UIRoundedBox.h"

namespace services_ui {

using namespace engine;

// Adds only what is missing. An existing canvas keeps its layer and sorting order, but still gets
// a scaler if it has none.
Canvas* EnsureCanvas(SceneObject* object) {
    Canvas* canvas = object->GetComponent<Canvas>();
    if (!canvas) {
        object->SetLayer(UI_LAYER);
        if (!object->GetComponent<RectTransform>()) object->AddComponent<RectTransform>();
        canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = OVERLAY_SORTING_ORDER;
    }
    if (!object->GetComponent<CanvasScaler>()) {
        auto* scaler = object->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        // Panel sizes are in units of a 1280 by 720 screen. At 1920 by 1080 width and height both
        // grow 1.5 times, so a 100-unit element covers 150 pixels; for other shapes the 0.5 below
        // weighs the two equally.
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = 0.5f;
    }
    return canvas;
}

RectTransform* Element(SceneObject* parent, const std::string& name, Vector2 size, Vector2 position,
                       Vector2 anchorMin, Vector2 anchorMax) {
    return CreateUIElement(*parent->GetScene(), name, parent, UI_LAYER, size, position, anchorMin, anchorMax);
}

// Anchors at opposite corners with zero extra size make the element fill its parent and follow its
// size.
RectTransform* Stretched(SceneObject* parent, const std::string& name) {
    return Element(parent, name, {0, 0}, {0, 0}, {0, 0}, {1, 1});
}

Image* Picture(RectTransform* rt, const char* sprite, const Color& color, bool blocksPointers) {
    auto* image = rt->GetObject()->AddComponent<Image>();
    if (sprite) {
        image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite));
        // Sprites with a border are drawn sliced, which keeps their corners from stretching with
        // the element. The sprite is tested first because the lookup may leave none set.
        if (image->GetSprite() && image->GetSprite()->HasBorder()) image->SetType(ImageType::Sliced);
    }
    image->SetColor(color);
    image->raycastTarget = blocksPointers;
    return image;
}

Text* Label(RectTransform* rt, const std::string& text, int size, TextAnchor alignment, const Color& color, bool bold) {
    auto* t = rt->GetObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(alignment);
    t->SetColor(color);
    if (bold) t->SetStyle(FontStyle::Bold);
    // Text lets pointers through, so a click on a button's label reaches the graphic behind it.
    t->raycastTarget = false;
    return t;
}

UIRoundedBox* Box(RectTransform* rt, const Color& color, float cornerRadius, bool blocksPointers) {
    auto* box = rt->GetObject()->AddComponent<UIRoundedBox>();
    box->cornerRadius = cornerRadius;
    box->SetColor(color);
    box->raycastTarget = blocksPointers;
    return box;
}

// With a fill colour the button is a rounded box, without one it uses the stock button sprite.
// Proportions follow the height: at 66 the corner radius is 19.8 and the font size 27, cut down
// from 27.72. The graphic takes pointers in both cases, as the button needs something to be
// clicked on.
Button* LabelButton(SceneObject* parent, const std::string& name, const std::string& label, Vector2 size,
                    Vector2 position, const Color* fill, Text** labelOut) {
    RectTransform* rt = Element(parent, name, size, position);
    Graphic* graphic = fill ? static_cast<Graphic*>(Box(rt, *fill, size.y * 0.3f, true))
                            : static_cast<Graphic*>(Picture(rt, content::sprites::BUTTON, Color::White(), true));
    auto* button = rt->GetObject()->AddComponent<Button>();
    button->targetGraphic = graphic;
    Text* text = Label(Stretched(rt->GetObject(), "Label"), label, static_cast<int>(size.y * 0.42f),
                       TextAnchor::MiddleCenter, Color::White(), true);
    if (labelOut) *labelOut = text;
    return button;
}

namespace {
int g_Holds = 0;
float g_SavedTimeScale = 1.0f;
bool g_SavedAudioPause = false;
} // namespace

void HoldPause() {
    // Only the first hold saves the state. A second one would find the scale already at zero and
    // save that, and the game would stay frozen after the last release.
    if (g_Holds++ > 0) return;
    g_SavedTimeScale = Time::TimeScale();
    g_SavedAudioPause = Audio::PauseAll();
    Time::SetTimeScale(0.0f);
    Audio::SetPauseAll(true);
}

void ReleasePause() {
    // A release without a hold is ignored; a negative count would make a later hold skip the lines
    // that stop the game.
    if (g_Holds <= 0) return;
    if (--g_Holds > 0) return;
    // Restores the scale only if it is still zero, so a value set by other code during the pause
    // stands. If the game was already stopped before the first hold, the saved zero keeps it
    // stopped.
    if (Time::TimeScale() == 0.0f) Time::SetTimeScale(g_SavedTimeScale);
    // Audio that was paused before the first hold stays paused.
    if (!g_SavedAudioPause) Audio::SetPauseAll(false);
}

bool PauseHeld() { return g_Holds > 0; }

} // namespace services_ui
