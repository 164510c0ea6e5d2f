/*
 * Builds the whole demo scene in one pass. It starts from the world that BuildDemoScene returns,
 * hangs a particle flame on its jet, sets up a panel with a camera of its own, and ends with a
 * screen overlay that shows the camera's picture. PANEL_LAYER keeps the two views apart: the main
 * camera's mask drops that layer, the panel camera's mask holds nothing else, and AddRect passes a
 * parent's layer on to its children. The panel camera and the overlay meet in one render texture,
 * written by the first and shown by the second.
 */
#include "app/runner/DemoScene.h"

#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElements.h"

namespace aeroduel {

using namespace engine;

namespace {

constexpr int PANEL_LAYER = 5;

// A soft round dot for particles.
std::shared_ptr<Texture> SoftDot() {
    const int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps the pixel's centre to -1..1 around the middle of the image: x = 0 gives
            // -0.96875 and x = 31 gives 0.96875, so the dot is symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // Falls from 1 in the middle to 0 at the rim. The corners lie about 1.37 from the
            // middle; without the clamp their -0.37 would turn positive when squared below and
            // leave a faint glow there.
            float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &px[(y * n + x) * 4];
            // The colour is white in every pixel, so only the alpha carries the round shape.
            p[0] = p[1] = p[2] = 255;
            // Squaring makes the edge softer than a straight ramp: halfway out, 0.5 becomes 0.25,
            // stored as 63.
            p[3] = static_cast<uint8_t>(a * a * 255);
        }
    return Texture::Create(n, n, px.data());
}

// Both anchors are the same point, so the size is absolute and does not stretch with the parent.
// The layer is read from the parent at this moment; without a parent it is 0. CreateUIElement
// takes the size before the position, the reverse of the order here.
RectTransform* AddRect(Scene& s, const char* name, SceneObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    return CreateUIElement(s, name, parent, parent ? parent->Layer() : 0, size, pos, anchor, anchor);
}

Text* AddText(Scene& s, const char* name, SceneObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
              const std::string& text, int fontSize, Color color, TextAnchor align) {
    RectTransform* r = AddRect(s, name, parent, anchor, pos, size);
    auto* t = r->GetObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(align);
    return t;
}

} // namespace

bool BuildEngineDemoScene(Scene& scene) {
    DemoSceneObjects world = BuildDemoScene(scene);
    Camera* main = world.camera->GetComponent<Camera>();
    // Clears one bit and leaves the main camera's other layers as BuildDemoScene set them.
    main->cullingMask &= ~LayerBit(PANEL_LAYER);

    // Engine flame behind the jet.
    SceneObject* flame = scene.CreateObject("Flame", world.jet);
    // The pose is relative to the jet, its parent, so the flame follows every move. The half turn
    // about y points the flame's forward axis towards the jet's tail.
    flame->GetTransform()->SetLocalPosition({0, 0.2f, -7.5f});
    flame->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    auto* ps = flame->AddComponent<ParticleSystem>();
    ps->main.startLifetime = MinMaxCurve(0.25f, 0.45f);
    ps->main.startSpeed = MinMaxCurve(18.0f, 26.0f);
    ps->main.startSize = MinMaxCurve(0.9f, 1.6f);
    ps->main.startColor = MinMaxGradient(Color(1.0f, 0.55f, 0.2f, 0.9f), Color(1.0f, 0.85f, 0.4f, 0.9f));
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Well above what can be alive at once: 220 particles a second living at most 0.45 s make
    // about 99.
    ps->main.maxParticles = 400;
    ps->emission.rateOverTime = 220.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 6.0f;
    ps->shape.radius = 0.35f;
    auto flameMat = std::make_shared<Material>("Particles/Additive");
    flameMat->SetBlendMode(BlendMode::Additive);
    flameMat->SetMainTexture(SoftDot());
    flameMat->SetColor("_TintColor", Color(1, 1, 1, 1));
    ps->renderer.material = flameMat;

    // A world-space panel far below the terrain, filmed by an orthographic
    // camera on its own layer into a render texture (like a radar display).
    auto radarTexture = RenderTexture::Create(256, 256);
    SceneObject* panelRoot = scene.CreateObject("RadarPanel");
    // Must come before the rings, the blip and the label are added, because AddRect copies the
    // layer when it creates a child.
    panelRoot->SetLayer(PANEL_LAYER);
    // The rect comes first: a canvas adds one of its own when it has none.
    // A new canvas lays itself out as an overlay, so the pose and size are
    // set once it is in world space.
    auto* panelRect = panelRoot->AddComponent<RectTransform>();
    auto* panelCanvas = panelRoot->AddComponent<Canvas>();
    panelCanvas->renderMode = RenderMode::WorldSpace;
    panelRect->SetSizeDelta({200, 200});
    panelRoot->GetTransform()->SetPosition({0, -5000, 0});
    auto* bg = panelRoot->AddComponent<Image>();
    bg->SetColor(Color(0.05f, 0.18f, 0.08f, 1.0f));
    for (int i = 0; i < 3; ++i) {
        // Gives 60, 120 and 180, all within the 200-unit panel. The images are filled, so they
        // overlap: with plain alpha blending the three layers of 0.35 cover about 73% in the
        // middle.
        float d = 60.0f + 60.0f * i;
        auto* ring = AddRect(scene, "Ring", panelRoot, {0.5f, 0.5f}, {0, 0}, {d, d})->GetObject()->AddComponent<Image>();
        ring->SetColor(Color(0.2f, 0.9f, 0.3f, 0.35f));
    }
    // At (40, 55) from the centre it falls outside the smallest ring, which reaches 30 each way,
    // and inside the next, which reaches 60.
    auto* blip = AddRect(scene, "Blip", panelRoot, {0.5f, 0.5f}, {40, 55}, {12, 12})->GetObject()->AddComponent<Image>();
    blip->SetColor(Color(1.0f, 0.25f, 0.2f, 1.0f));
    AddText(scene, "Label", panelRoot, {0.5f, 1.0f}, {0, -14}, {200, 24}, "RADAR", 18, Color(0.6f, 1, 0.6f, 1),
            TextAnchor::MiddleCenter);
    SceneObject* radarCamObj = scene.CreateObject("RadarCamera");
    // Same height as the panel and 100 units in front of it, which is between the clip planes at 1
    // and 200. Moving the panel means moving this camera too.
    radarCamObj->GetTransform()->SetPosition({0, -5000, -100});
    auto* radarCam = radarCamObj->AddComponent<Camera>();
    radarCam->orthographic = true;
    // As half the view height this spans 200 units, the panel's own size; the square texture gives
    // the same width.
    radarCam->orthographicSize = 100.0f;
    radarCam->nearClipPlane = 1.0f;
    radarCam->farClipPlane = 200.0f;
    radarCam->cullingMask = LayerBit(PANEL_LAYER);
    radarCam->clearFlags = CameraClearFlags::SolidColor;
    radarCam->backgroundColor = Color(0, 0, 0, 1);
    radarCam->depth = -10.0f;
    radarCam->targetTexture = radarTexture;

    // The screen overlay.
    SceneObject* hud = scene.CreateObject("HUD");
    hud->AddComponent<RectTransform>();
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    auto* scaler = hud->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Positions and sizes below are in units of a 1280 by 720 screen. At 2560 by 1440 width and
    // height both ask for a scale of 2; on other shapes the 0.5 weighs the two equally.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;

    // Anchored to the top right corner, so the negative offsets lead inwards. The same holds for
    // the other corner and edge anchors below.
    auto* radarView = AddRect(scene, "RadarView", hud, {1, 1}, {-130, -130}, {220, 220})->GetObject()->AddComponent<RawImage>();
    radarView->SetTexture(radarTexture);

    auto* gaugeBack = AddRect(scene, "GaugeBack", hud, {0, 0}, {110, 110}, {150, 150})->GetObject()->AddComponent<Image>();
    gaugeBack->SetColor(Color(0, 0, 0, 0.35f));
    // Same anchor, position and size as GaugeBack, so the dark square shows where the radial fill
    // is missing.
    auto* gauge = AddRect(scene, "HeatGauge", hud, {0, 0}, {110, 110}, {150, 150})->GetObject()->AddComponent<Image>();
    gauge->SetColor(Color(1.0f, 0.55f, 0.1f, 0.9f));
    gauge->SetType(ImageType::Filled);
    gauge->SetFillMethod(FillMethod::Radial360);
    // The text added next is a fixed string, so a new fill amount needs a new text as well.
    gauge->SetFillAmount(0.65f);
    AddText(scene, "GaugeText", hud, {0, 0}, {110, 110}, {150, 40}, "65%", 28, Color::White(), TextAnchor::MiddleCenter);

    AddText(scene, "Title", hud, {0.5f, 1}, {0, -40}, {900, 50}, "AeroDuel engine demo", 34, Color::White(),
            TextAnchor::MiddleCenter);
    AddText(scene, "Stock", hud, {0, 1}, {150, -40}, {260, 40}, "MSL  \u221e", 26, Color(0.6f, 1, 0.6f, 1),
            TextAnchor::MiddleLeft);

    // Slider: background, fill and handle.
    RectTransform* sliderRect = AddRect(scene, "Throttle", hud, {0.5f, 0}, {0, 60}, {400, 24});
    auto* sliderBg = sliderRect->GetObject()->AddComponent<Image>();
    sliderBg->SetColor(Color(0.1f, 0.1f, 0.12f, 0.7f));
    RectTransform* fill = AddRect(scene, "Fill", sliderRect->GetObject(), {0, 0}, {0, 0}, {0, 0});
    fill->SetAnchors({0, 0}, {0.5f, 1});
    // With a zero size delta the rect is exactly the area between its anchors: half of the
    // slider's 400 units, at full height.
    fill->SetSizeDelta({0, 0});
    fill->GetObject()->AddComponent<Image>()->SetColor(Color(0.2f, 0.7f, 1.0f, 0.9f));
    RectTransform* handle = AddRect(scene, "Handle", sliderRect->GetObject(), {0.5f, 0.5f}, {0, 0}, {20, 36});
    handle->GetObject()->AddComponent<Image>()->SetColor(Color::White());
    auto* slider = sliderRect->GetObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Set after both rects are assigned, so the slider already holds them when the value arrives.
    slider->SetValue(0.6f);
    AddText(scene, "ThrottleLabel", hud, {0.5f, 0}, {0, 95}, {400, 30}, "THROTTLE", 20, Color::White(),
            TextAnchor::MiddleCenter);

    // Button.
    RectTransform* buttonRect = AddRect(scene, "FireButton", hud, {1, 0}, {-120, 90}, {160, 64});
    buttonRect->GetObject()->AddComponent<Image>()->SetColor(Color(0.75f, 0.15f, 0.12f, 0.9f));
    buttonRect->GetObject()->AddComponent<Button>();
    AddText(scene, "FireLabel", buttonRect->GetObject(), {0.5f, 0.5f}, {0, 0}, {160, 64}, "FIRE", 28, Color::White(),
            TextAnchor::MiddleCenter);

    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    return true;
}

} // namespace aeroduel
