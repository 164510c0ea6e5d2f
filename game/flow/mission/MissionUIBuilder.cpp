/*
 * Assembles the mission screen's object tree in code and wires it together. Build makes the root
 * first, with the canvas, click sound, mission manager and MissionUI on it, because each later
 * part is parented to that root or sends its clicks there. The Builder helpers create the widgets,
 * the Build functions combine them into panels, and Build stores the results in the manager's and
 * MissionUI's fields. Clicks are bound by component and operation name, so those strings must
 * match the names given at type registration. RegisterTemplate postpones all of this until the
 * template's path is asked for.
 */
#include "game/flow/mission/MissionUIBuilder.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElements.h"
#include "game/aircraft/controls/HandedPlacement.h"
#include "game/content/sounds/SoundBank.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/flow/menus/LoadingHelper.h"
#include "game/flow/mission/BannerSound.h"
#include "game/flow/mission/EnemyDestroyed.h"
#include "game/flow/mission/MissionManager.h"
#include "game/flow/mission/MissionUI.h"

using namespace engine;
namespace sp = content::sprites;

namespace mission_ui {
namespace {

// The rules reuse this colour's channels with an alpha of their own, so a change here carries over
// to them.
const Color ACCENT(1.0f, 0.62f, 0.18f, 1.0f);     // the game's amber
const Color SUCCESS(0.45f, 1.0f, 0.62f, 1.0f);
const Color FAILURE(1.0f, 0.36f, 0.28f, 1.0f);
const Color TEXT(0.96f, 0.97f, 1.0f, 1.0f);
const Color MUTED(0.70f, 0.76f, 0.86f, 1.0f);
// With alpha 0.62, about 38% of the scene behind still shows through.
const Color DIM(0.0f, 0.01f, 0.03f, 0.62f);

// Anchors at the parent's two opposite corners. With these, a size is added to the parent's size
// instead of standing alone.
const Vector2 FULL_MIN{0, 0}, FULL_MAX{1, 1};

// Holds what every helper needs. The root must be set before a panel or button is built, since
// panels are parented to it and buttons play their click sound through it.
struct Builder {
    Scene& scene;
    SceneObject* root = nullptr;

    // Uses one point as both minimum and maximum anchor, so the size is absolute and the position
    // is the offset of the element's centre from that point of the parent.
    RectTransform* Element(const std::string& name, SceneObject* parent, Vector2 size, Vector2 pos = {0, 0},
                           Vector2 anchor = {0.5f, 0.5f}) {
        return CreateUIElement(scene, name, parent, UI_LAYER, size, pos, anchor, anchor);
    }
    // Fills the parent, `inset` canvas units in from each side.
    RectTransform* Stretch(const std::string& name, SceneObject* parent, float inset = 0.0f) {
        // The size is a difference from the parent's, taken half from each side: an inset of 10
        // gives -20, so the backing of a 680 x 410 window is 660 x 390.
        return CreateUIElement(scene, name, parent, UI_LAYER, {-2 * inset, -2 * inset}, {0, 0}, FULL_MIN, FULL_MAX);
    }

    // Sprites from the atlas start out sliced, so their borders keep their width at any size.
    // Callers that want the picture scaled as a whole change the type on the returned image. The
    // name is compared as a string, by content and not by pointer.
    Image* Picture(RectTransform* rt, const char* sprite, Color color, bool blocks = false) {
        auto* image = rt->GetObject()->AddComponent<Image>();
        // Plain fills draw without a sprite: a stretched atlas cell blurs at its edges.
        if (sprite != std::string(sp::WHITE)) {
            image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite));
            image->SetType(ImageType::Sliced);
        }
        image->SetColor(color);
        // Off by default, so decoration lets the pointer through to whatever lies beneath it.
        image->raycastTarget = blocks;
        return image;
    }

    Text* Label(RectTransform* rt, const std::string& text, int size, Color color, TextAnchor align,
                bool bold = false) {
        auto* t = rt->GetObject()->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetAlignment(align);
        t->SetStyle(bold ? FontStyle::Bold : FontStyle::Normal);
        // Text may run past its box instead of wrapping, so a box that is slightly narrow doesn't
        // break a title or a row in two. The briefing text changes this back.
        t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        // A label lies over its button's face; if it took the pointer, it would come between the
        // press and the button.
        t->raycastTarget = false;
        return t;
    }

    // A large, touch-friendly button with a keyboard-focus frame, its click
    // sound and one target operation.
    Button* MakeButton(SceneObject* parent, const std::string& name, const std::string& label, Vector2 size,
                       Vector2 pos, SceneObject* target, const char* component, const char* operation) {
        RectTransform* rt = Element(name, parent, size, pos);
        // The face must block the pointer, as it is the part of the button that receives the
        // press.
        Image* face = Picture(rt, sp::BUTTON, {1, 1, 1, 1}, true);
        auto* b = rt->GetObject()->AddComponent<Button>();
        b->targetGraphic = face;
        b->colors.highlightedColor = {1.0f, 0.9f, 0.78f, 1.0f};
        b->colors.pressedColor = {1.0f, 0.72f, 0.45f, 1.0f};
        // Looks for the sound on the root and not on the button, so one audio source serves all
        // the buttons.
        b->onClick.AddTarget(root, "AudioSource", "Play");
        b->onClick.AddTarget(target, component, operation);
        // The extra size of 10 makes the frame stand out 5 units on each side of the button. It is
        // made before the label, so the label is drawn over it, and it carries the name that
        // MissionUI declares for the focus child.
        RectTransform* focus = CreateUIElement(scene, MissionUI::FOCUS_CHILD, rt->GetObject(), UI_LAYER, {10, 10},
                                               {0, 0}, FULL_MIN, FULL_MAX);
        Picture(focus, sp::BUTTON_PRESSED, {1.0f, 0.75f, 0.45f, 1.0f});
        // No button starts out focused; the frame has to be switched on for the chosen one.
        focus->GetObject()->SetActive(false);
        Label(Stretch("Label", rt->GetObject()), label, 26, TEXT, TextAnchor::MiddleCenter, true);
        return b;
    }

    // A dimmed full-screen layer that takes every pointer, and a window on it.
    SceneObject* Window(SceneObject* panel, Vector2 size) {
        // Made before the window, so it lies beneath it, and it blocks the pointer so that presses
        // beside the window don't reach the screen behind.
        Picture(Stretch("Dim", panel), sp::WHITE, DIM, true);
        RectTransform* w = Element("Window", panel, size);
        // An opaque inside under the framed panel, so nothing behind shows through.
        Picture(Stretch("Backing", w->GetObject(), 10.0f), sp::WHITE, {0.05f, 0.07f, 0.11f, 0.96f}, true);
        Picture(Stretch("Frame", w->GetObject()), sp::PANEL, {0.85f, 0.9f, 1.0f, 1.0f}, true);
        return w->GetObject();
    }

    // A plain bar, horizontal or vertical depending on the size: 860 x 2 underlines a title, 2 x
    // 330 divides two columns.
    SceneObject* Rule(SceneObject* parent, Vector2 size, Vector2 pos, Color color) {
        RectTransform* rt = Element("Rule", parent, size, pos);
        Picture(rt, sp::WHITE, color);
        return rt->GetObject();
    }
};

// Keys and what they do, as the aircraft's inputs read them.
const char* KEY_NAMES = "W / S\nA / D\nI / K\nJ / L\nCtrl\nSpace\nE\nQ\nV\nR\nEsc";
// Row for row the partner of the names above, 11 lines each. A line added to one string must be
// added at the same place in the other, or every later key shows the wrong action.
const char* KEY_ACTIONS = "Throttle\nYaw\nPitch\nRoll\nGun (hold)\nMissile\nNext target\nMissile mode\nCamera view\n"
                          "Radar / map\nPause";
// The gamepad pair follows the same rule, with 10 lines each.
const char* PAD_NAMES = "L stick\nR stick\nRT / LT\nRB\nA\nX\nLB\nY\nBack\nStart";
const char* PAD_ACTIONS = "Pitch & roll\nYaw\nThrottle / brake\nGun (hold)\nMissile\nNext target\nMissile mode\n"
                          "Camera view\nRadar / map\nPause";

// Lays the two strings out as columns that meet without overlapping: the keys span -115 to -25 and
// the actions -25 to 115, which fills the block's width of 230.
void HelpBlock(Builder& b, SceneObject* parent, const std::string& title, const char* names, const char* actions,
               float x) {
    RectTransform* block = b.Element(title, parent, {230, 290}, {x, -8});
    b.Label(b.Element("Title", block->GetObject(), {230, 24}, {0, 133}), title, 18, ACCENT, TextAnchor::MiddleLeft,
            true);
    b.Rule(block->GetObject(), {230, 2}, {0, 116}, {ACCENT.r, ACCENT.g, ACCENT.b, 0.5f});
    Text* keys = b.Label(b.Element("Keys", block->GetObject(), {90, 250}, {-70, -12}), names, 16, TEXT,
                         TextAnchor::UpperLeft, true);
    // Both columns need the same font size and line spacing, or their rows drift apart further
    // down the list.
    keys->SetLineSpacing(1.3f);
    Text* what = b.Label(b.Element("Actions", block->GetObject(), {140, 250}, {45, -12}), actions, 16, MUTED,
                         TextAnchor::UpperLeft);
    what->SetLineSpacing(1.3f);
}

SceneObject* BuildPausePanel(Builder& b, MissionUI& ui, MissionManager& manager) {
    SceneObject* panel = b.Stretch("PausePanel", b.root)->GetObject();
    SceneObject* window = b.Window(panel, {940, 560});
    b.Label(b.Element("Title", window, {800, 60}, {0, 228}), "PAUSED", 46, TEXT, TextAnchor::MiddleCenter, true);
    b.Rule(window, {860, 2}, {0, 188}, {ACCENT.r, ACCENT.g, ACCENT.b, 0.8f});

    // The column spans -425 to -125 in the window, left of the divider at -92, and the help starts
    // at -60. Inside it the buttons are 84 apart and 68 high, which leaves gaps of 16.
    SceneObject* buttons = b.Element("Buttons", window, {300, 330}, {-275, -10})->GetObject();
    SceneObject* uiObject = ui.GetObject();
    b.MakeButton(buttons, "ResumeButton", "RESUME", {300, 68}, {0, 126}, uiObject, "MissionUI", "ClosePauseMenu");
    b.MakeButton(buttons, "RetryButton", "RETRY", {300, 68}, {0, 42}, manager.GetObject(), "MissionManager",
                 "ReloadCurrentScene");
    b.MakeButton(buttons, "SettingsButton", "SETTINGS", {300, 68}, {0, -42}, uiObject, "MissionUI", "OpenSettings");
    b.MakeButton(buttons, "MainMenuButton", "MAIN MENU", {300, 68}, {0, -126}, manager.GetObject(), "MissionManager",
                 "LoadMainMenu");

    b.Rule(window, {2, 330}, {-92, -10}, {MUTED.r, MUTED.g, MUTED.b, 0.35f});
    SceneObject* help = b.Element("ControlsHelp", window, {500, 330}, {190, -10})->GetObject();
    HelpBlock(b, help, "KEYBOARD", KEY_NAMES, KEY_ACTIONS, -125);
    HelpBlock(b, help, "GAMEPAD", PAD_NAMES, PAD_ACTIONS, 130);

    b.Label(b.Element("Hint", window, {860, 24}, {0, -240}),
            "Esc / Start  resume        Arrows / D-pad  choose        Enter / A  select", 16, MUTED,
            TextAnchor::MiddleCenter);
    panel->SetActive(false);
    return panel;
}

// Serves both outcomes; the flag picks the names, texts and tone. The text that holds the values
// is handed back through the reference, so the caller can pass the MissionUI field to be filled.
SceneObject* BuildResultPanel(Builder& b, MissionManager& manager, bool success, Text*& summary) {
    SceneObject* panel = b.Stretch(success ? "SuccessPanel" : "FailurePanel", b.root)->GetObject();
    // Sits on the panel itself, so one alpha value covers the dim layer and the window together.
    panel->AddComponent<CanvasGroup>();
    SceneObject* window = b.Window(panel, {680, 410});
    const Color tone = success ? SUCCESS : FAILURE;
    b.Label(b.Element("Title", window, {640, 60}, {0, 145}), success ? "MISSION COMPLETE" : "MISSION FAILED", 46,
            tone, TextAnchor::MiddleCenter, true);
    b.Label(b.Element("Subtitle", window, {640, 28}, {0, 99}),
            success ? "Every enemy wave is down. Well flown, pilot." : "Objectives not met. Regroup and fly again.",
            20, MUTED, TextAnchor::MiddleCenter);
    b.Rule(window, {560, 3}, {0, 73}, {tone.r, tone.g, tone.b, 0.85f});

    SceneObject* stats = b.Element("Summary", window, {460, 90}, {0, 8})->GetObject();
    Text* labels = b.Label(b.Element("Labels", stats, {300, 90}, {-80, 0}), "ENEMIES DESTROYED\nMISSION TIME", 22,
                           MUTED, TextAnchor::MiddleLeft, true);
    labels->SetLineSpacing(1.5f);
    // Two lines, in the order of the labels beside them; whatever replaces this text must keep
    // that order. Size 26 at spacing 1.3 gives about the same row height as the labels' 22 at 1.5
    // (33.8 against 33), so the rows line up.
    summary = b.Label(b.Element("Values", stats, {160, 90}, {150, 0}), "0\n0:00", 26, TEXT, TextAnchor::MiddleRight,
                      true);
    summary->SetLineSpacing(1.3f);

    SceneObject* buttons = b.Element("Buttons", window, {600, 70}, {0, -118})->GetObject();
    b.MakeButton(buttons, "RetryButton", "RETRY", {270, 70}, {-148, 0}, manager.GetObject(), "MissionManager",
                 "ReloadCurrentScene");
    b.MakeButton(buttons, "MainMenuButton", "MAIN MENU", {270, 70}, {148, 0}, manager.GetObject(), "MissionManager",
                 "LoadMainMenu");
    panel->SetActive(false);
    return panel;
}

// The component goes on the full-size holder and gets the banner as its panel, so switching the
// banner off leaves the component's own object active.
EnemyDestroyed* BuildBanner(Builder& b) {
    SceneObject* holder = b.Stretch("EnemyDestroyed", b.root)->GetObject();
    RectTransform* banner = b.Element("Banner", holder, {480, 72}, {0, -128}, {0.5f, 1.0f});
    b.Picture(banner, sp::PANEL, {1.0f, 0.62f, 0.5f, 1.0f});
    b.Rule(banner->GetObject(), {420, 3}, {0, -26}, {ACCENT.r, ACCENT.g, ACCENT.b, 0.9f});
    RectTransform* icon = b.Element("Icon", banner->GetObject(), {46, 46}, {-190, 2});
    // The crosshair is scaled as a whole; slicing would stretch its middle and leave its edges
    // unscaled.
    b.Picture(icon, sp::CROSSHAIR, ACCENT)->SetType(ImageType::Simple);
    b.Label(b.Element("Label", banner->GetObject(), {380, 50}, {22, 2}), "ENEMY DESTROYED", 32, TEXT,
            TextAnchor::MiddleCenter, true);
    auto* ed = holder->AddComponent<EnemyDestroyed>();
    ed->UIPanel = banner->GetObject();
    ed->soundEffect = mission_sound::EnemyDestroyedClip();
    return ed;
}

} // namespace

const std::vector<std::string>& DefaultSentences() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> s = {
        "Area : Alps Moutain",
        "Location : 46.8876\u00b0 N, 9.6570\u00b0 E",
        "Mission : Intercept the enemy fighters",
    };
    return s;
}

// The root is created deferred and finished on the last step, when its components, children and
// references are all in place.
SceneObject* Build(Scene& scene) {
    Builder b{scene};
    SceneObject* root = scene.CreateObjectDeferred("MissionUI");
    b.root = root;
    root->SetLayer(UI_LAYER);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = SORTING_ORDER;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Sizes and positions in this code are in units of a 1280 x 720 screen; at 2560 x 1440
    // everything is drawn twice as large.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    auto* click = root->AddComponent<AudioSource>();
    click->clip = content::SoundBank::Get("MenuClick");
    click->playOnAwake = false;
    click->ignoreListenerPause = true; // heard in the pause menu
    click->outputAudioMixerGroup = AudioMixerGroup::Find("UI");
    root->AddComponent<LoadingHelper>();
    auto* manager = root->AddComponent<MissionManager>();
    auto* ui = root->AddComponent<MissionUI>();
    manager->describeMission = true;
    manager->sentenceArray = DefaultSentences();
    manager->typeAudio = content::SoundBank::Get("TypeClick");
    ui->missionManager = manager;

    // The briefing: a background that fades out, and a band the text is typed on.
    SceneObject* briefing = b.Stretch("Briefing", root)->GetObject();
    RectTransform* bg = b.Stretch("BG", briefing);
    manager->BG = b.Picture(bg, sp::WHITE, {0.02f, 0.03f, 0.05f, 1.0f}, true);
    // Inactive in its own right as well as through its parent, so showing the briefing alone
    // doesn't bring up the background.
    bg->GetObject()->SetActive(false);
    // A card in the upper middle: clear of the aircraft, the radar and the pause button.
    RectTransform* card = CreateUIElement(scene, "Card", briefing, UI_LAYER, {740, 150}, {0, 0}, {0.5f, 0.7f},
                                          {0.5f, 0.7f});
    b.Picture(card, sp::PANEL, {0.8f, 0.86f, 1.0f, 1.0f});
    b.Picture(b.Element("Tag", card->GetObject(), {5, 20}, {34, -34}, {0, 1}), sp::WHITE, ACCENT);
    // Stretches with the card's width: 740 - 96 leaves 644, and the shift of 10 puts the left edge
    // at 58, clear of the amber tag, and the right edge 38 from the card's side.
    RectTransform* header = CreateUIElement(scene, "Header", card->GetObject(), UI_LAYER, {-96, 26}, {10, -34},
                                            {0, 1}, {1, 1});
    b.Label(header, "MISSION BRIEFING", 18, ACCENT, TextAnchor::MiddleLeft, true);
    // Shares the header's left and right edges. Vertically it runs from 53 below the card's top to
    // 17 above its bottom, starting 6 under the header.
    RectTransform* typed = CreateUIElement(scene, "TypeText", card->GetObject(), UI_LAYER, {-96, -70}, {10, -18},
                                           FULL_MIN, FULL_MAX);
    manager->typeText = b.Label(typed, "", 30, TEXT, TextAnchor::MiddleLeft, true);
    // Undoes the label's overflow, so a long sentence breaks inside the card.
    manager->typeText->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    briefing->SetActive(false);
    ui->briefingPanel = briefing;

    // The pause button, top right, big enough for a thumb. Left-handed play
    // moves the radar to the top right: the button then takes the top left.
    RectTransform* pause = b.Element("PauseButton", root, {92, 92}, {-66, -62}, {1, 1});
    pause->GetObject()->AddComponent<HandedPlacement>();
    Image* disc = b.Picture(pause, sp::ROUND_BUTTON, {1, 1, 1, 1}, true);
    disc->SetType(ImageType::Simple);
    auto* pauseButton = pause->GetObject()->AddComponent<Button>();
    pauseButton->targetGraphic = disc;
    pauseButton->colors.highlightedColor = {1.0f, 0.9f, 0.78f, 1.0f};
    pauseButton->onClick.AddTarget(root, "AudioSource", "Play");
    pauseButton->onClick.AddTarget(root, "MissionUI", "OpenPauseMenu");
    // Two bars 11 wide with a gap of 9 form the pause sign. They don't block the pointer, so a
    // press on them reaches the disc.
    for (float x : {-10.0f, 10.0f}) b.Picture(b.Element("Bar", pause->GetObject(), {11, 34}, {x, 0}), sp::WHITE, TEXT);
    ui->pauseButton = pause->GetObject();

    ui->enemyDestroyed = BuildBanner(b);
    // The panels come after the pause button and the banner, so an open one is drawn over both and
    // its dim layer keeps presses from the pause button.
    ui->pausePanel = BuildPausePanel(b, *ui, *manager);
    ui->successPanel = BuildResultPanel(b, *manager, true, ui->successSummary);
    ui->failurePanel = BuildResultPanel(b, *manager, false, ui->failureSummary);
    scene.FinishConstruction(root);
    return root;
}

void RegisterTemplate() {
    // The pause button's placement is copied with the template.
    TypeRegistry::Register<HandedPlacement>("HandedPlacement");
    // Without a current engine there is no template scene to build in, so the request returns null
    // and nothing is registered; a later request can still succeed.
    AssetRegistry::RegisterTemplateBuilder(TEMPLATE_PATH, [](const std::string& path) -> SceneObject* {
        if (path != TEMPLATE_PATH) return nullptr;
        Engine* e = Engine::Current();
        if (!e) return nullptr;
        SceneObject* root = Build(e->Scenes().TemplateScene());
        AssetRegistry::RegisterTemplate(TEMPLATE_PATH, root);
        return root;
    });
}

} // namespace mission_ui
