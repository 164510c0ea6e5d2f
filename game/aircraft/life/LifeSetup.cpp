/*
 * Equips an aircraft with its life component, damage effects, death reactions and battle area
 * warning. ConfigureLifeSystem is the entry point and its order matters: the configuration is
 * copied first, because the damage stages are computed from lifeMax and the built-in effects only
 * fill what the configuration left empty. The death event is connected next, and last the monitor
 * is added and given the panels built for it. The aircraft's model should be in place beforehand,
 * since its parts are searched and its children listed here.
 */
#include "game/aircraft/life/LifeSetup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIElements.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/aircraft/hub/FighterCenterControlSystem.h"
#include "game/aircraft/hub/FighterConfiguration.h"
#include "game/aircraft/life/FighterDetectValidBattleArea.h"
#include "game/aircraft/life/FighterLifeSystem.h"
#include "game/content/aircraft/PartNames.h"
#include "game/content/sounds/SoundBank.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectTemplates.h"

using namespace engine;
namespace parts = content::parts;

namespace {

constexpr int UI_LAYER = 5;

std::shared_ptr<Texture> SmokePuff() {
    // Made on the first call and then shared by all emitters.
    static std::shared_ptr<Texture> tex = [] {
        const int n = 32;
        std::vector<uint8_t> px(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1 on both axes, hence the added half.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // Opacity is 1 in the middle and reaches 0 at the circle touching the edges; the
                // max keeps the corners from going negative. Squaring it below softens the rim:
                // halfway out, 0.5 becomes 0.25, stored as 63.
                float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                uint8_t* p = &px[(size_t(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * a * 255);
            }
        return Texture::Create(n, n, px.data());
    }();
    return tex;
}

// A looping emitter left behind the aircraft: grey smoke, black smoke or fire.
SceneObject* DamageEmitter(Scene& scene, SceneObject* point, int level) {
    SceneObject* o = scene.CreateObject(life_setup::DAMAGE_EFFECT, point);
    o->SetLayer(point->Layer()); // part of the aircraft, whatever its layer
    o->GetTransform()->SetLocalRotation(Euler(0.0f, 180.0f, 0.0f)); // the cone opens backwards
    auto* ps = o->AddComponent<ParticleSystem>();
    // Level 0 is grey smoke, 1 black smoke, and 2 or more fire, which lives shorter, moves faster
    // and is emitted more densely.
    const bool fire = level >= 2;
    ps->main.startLifetime = fire ? MinMaxCurve(0.25f, 0.45f) : MinMaxCurve(1.2f, 2.0f);
    ps->main.startSpeed = fire ? MinMaxCurve(4.0f, 8.0f) : MinMaxCurve(1.0f, 3.0f);
    ps->main.startSize = fire ? MinMaxCurve(0.6f, 1.2f) : MinMaxCurve(1.0f, 2.2f);
    const Color tint = fire ? Color(1.0f, 0.55f, 0.15f, 0.8f)
                            : (level == 0 ? Color(0.55f, 0.55f, 0.55f, 0.45f) : Color(0.12f, 0.12f, 0.12f, 0.6f));
    ps->main.startColor = MinMaxGradient(tint);
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World; // trails behind the flying aircraft
    ps->main.maxParticles = 300;
    ps->emission.rateOverTime = fire ? 60.0f : 40.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 8.0f;
    ps->shape.radius = 0.3f;
    ps->colorOverLifetime.enabled = true;
    // Both colour keys are white, so the start colour keeps its hue over the lifetime while the
    // alpha falls from 1 to 0.
    ps->colorOverLifetime.color = ParticleGradient({{Color::White(), 0.0f}, {Color::White(), 1.0f}},
                                                   {{1.0f, 0.0f}, {0.0f, 1.0f}});
    ps->sizeOverLifetime.enabled = true;
    // Smoke spreads to 2.5 times its start size as it ages; fire shrinks to 0.3.
    ps->sizeOverLifetime.size = Curve({{0.0f, 0.6f}, {1.0f, fire ? 0.3f : 2.5f}});
    auto m = std::make_shared<Material>(fire ? "Particles/Additive" : "Particles/Alpha");
    // Additive blending makes overlapping flames brighter, while alpha blending lets smoke darken
    // what lies behind it.
    m->SetBlendMode(fire ? BlendMode::Additive : BlendMode::Alpha);
    m->SetMainTexture(SmokePuff());
    m->SetColor("_TintColor", Color::White());
    ps->renderer.material = m;
    // Starts switched off; FighterLifeSystem turns it on when life falls to the trigger value.
    o->SetActive(false);
    return o;
}

void CopyConfiguration(const FighterConfiguration& c, FighterLifeSystem& life) {
    // Converted by number, so both enums must give the same mode the same value.
    life.lifeMode = static_cast<FighterLifeSystem::LifeMode>(static_cast<int32_t>(c.lifeMode));
    life.lifeMax = c.lifeMax;
    life.recoverDelta = c.recoverDelta;
    life.recoverInterval = c.recoverInterval;
    life.collideLossPercent = c.collideLossPercent;
    life.collideLossLayerMask = c.collideLossLayerMask;
    life.damageEffectInfos.clear();
    for (const auto& d : c.damageEffectInfos) life.damageEffectInfos.push_back({d.triggerLife, d.effect});
    // A missing effect is not copied, which leaves the field empty for the fallback in
    // ConfigureLifeSystem.
    if (c.unitDieEffect) life.unitDieEffect = c.unitDieEffect;
}

// Three stages at the model's damage points: grey smoke below 3/4 of the
// maximum, black smoke below 1/2, fire below 1/4.
void AddDamageEffects(Scene& scene, SceneObject* root, FighterLifeSystem& life) {
    for (int i = 0; i < parts::DAMAGE_EFFECT_POINTS; ++i) {
        SceneObject* point = parts::FindPart(root, parts::DamageEffectPoint(i));
        // A model without this point just lacks that stage; the others keep their thresholds,
        // which depend on i alone.
        if (!point) continue;
        FighterLifeSystem::DamageEffectInfo info;
        // With a lifeMax of 100 the stages trigger at 75, 50 and 25; with 50, at 37, 25 and 12
        // after truncation. The comparison includes the value itself, and earlier stages stay on,
        // so at a life of 20 all three show. The product is formed in 64 bits to avoid overflow.
        info.triggerLife = static_cast<int32_t>(int64_t(life.lifeMax) * (3 - i) / 4);
        info.effect = DamageEmitter(scene, point, i);
        life.damageEffectInfos.push_back(info);
    }
}

// What a destroyed player aircraft does: explode, vanish, stop flying, stop
// counting damage and stop watching the battle area. The mission's own reaction (MissionFailure) is the
// mission scene's connection.
void ConnectDeath(SceneObject* root, FighterLifeSystem& life) {
    // Targets are given as component and operation names in text, so the compiler will not notice
    // a rename; the strings here must be changed along with it.
    SceneEvent& e = life.deathEvent;
    e.AddTarget(root, "FighterLifeSystem", "PlayUnitDieEffect");
    if (root->GetComponent<FighterCenterControlSystem>())
        e.AddTarget(root, "FighterCenterControlSystem", "DisableAllSystem");
    // Hide the model: every child carrying meshes (the camera rig, sounds,
    // points and the warning UI stay).
    for (Transform* child : root->GetTransform()->Children()) {
        SceneObject* o = child->GetObject();
        if (o->GetComponent<MeshRenderer>() == nullptr && o->GetComponentInChildren<MeshRenderer>(true) == nullptr)
            continue;
        // A child holding a canvas or camera stays even if it also has meshes, since switching it
        // off would take the view or the display with it.
        if (o->GetComponentInChildren<Canvas>(true) || o->GetComponentInChildren<Camera>(true)) continue;
        e.AddTarget(o, "SceneObject", "SetActive", SceneEventTarget::ArgMode::Bool);
        // AddTarget has just appended its entry, so back() is that one. The argument must be set
        // before another target is added.
        e.targets.back().boolArgument = false;
    }
    // From then on the life system ignores damage, healing and contacts, and its Update does
    // nothing.
    e.AddTarget(root, "FighterLifeSystem", "SetActive", SceneEventTarget::ArgMode::Bool);
    e.targets.back().boolArgument = false;
    // A wreck outside the area must not fail the mission a second time.
    e.AddTarget(root, "FighterDetectValidBattleArea", "SetEnabled", SceneEventTarget::ArgMode::Bool);
    // Disabling the monitor also runs its OnDisable, which hides a warning that is still showing.
    e.targets.back().boolArgument = false;
}

RectTransform* Element(Scene& scene, const char* name, SceneObject* parent, Vector2 size, Vector2 pos,
                       Vector2 anchor = {0.5f, 0.5f}) {
    return engine::CreateUIElement(scene, name, parent, UI_LAYER, size, pos, anchor, anchor);
}

Text* Label(RectTransform* rt, const std::string& text, int32_t size, const Color& color) {
    auto* label = rt->GetObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // Text wider than its element runs past the edge instead of breaking into a second line.
    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    return label;
}

void Panel(RectTransform* rt, const char* sprite, const Color& color) {
    auto* image = rt->GetObject()->AddComponent<Image>();
    image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite));
    image->SetColor(color);
}

} // namespace

void BuildBattleAreaWarningUI(Scene& scene, SceneObject* aircraftRoot, FighterDetectValidBattleArea& monitor) {
    if (!aircraftRoot) {
        Log::Error("BuildBattleAreaWarningUI: the aircraft root is null");
        return;
    }
    SceneObject* canvasObject = scene.CreateObject(life_setup::WARNING_CANVAS, aircraftRoot);
    canvasObject->SetLayer(UI_LAYER);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortingOrder = 20; // above the aim display

    // Both hang from the top centre of the screen, clear of the aim display.
    // The steady panel: what to do.
    RectTransform* countDown =
        Element(scene, life_setup::COUNTDOWN_PANEL, canvasObject, {520, 56}, {0, -60}, {0.5f, 1.0f});
    Panel(countDown, content::sprites::PANEL, Color(0.0f, 0.0f, 0.0f, 0.55f));
    Label(Element(scene, "Message", countDown->GetObject(), {500, 48}, {0, 0}), "RETURN TO THE BATTLE AREA", 26,
          Color(1.0f, 0.85f, 0.3f, 1.0f));
    // The flashing warning with the seconds left.
    RectTransform* alert = Element(scene, life_setup::ALERT_PANEL, canvasObject, {300, 84}, {0, -140}, {0.5f, 1.0f});
    Panel(alert, content::sprites::WHITE, Color(0.8f, 0.08f, 0.06f, 0.75f));
    Label(Element(scene, "Warning", alert->GetObject(), {280, 30}, {0, 20}), "WARNING", 22, Color::White());
    // A beep each time the flashing warning lights up.
    auto* beep = alert->GetObject()->AddComponent<AudioSource>();
    beep->clip = content::SoundBank::Get("Notify");
    // Playback is tied to the object becoming active, so the monitor's flashing drives the beep
    // without any sound code. At the default interval of 0.5 that is about one beep per second.
    beep->playOnAwake = true;
    beep->loop = false;
    // 0 makes the sound fully 2D, equally loud wherever the camera is.
    beep->spatialBlend = 0.0f;
    beep->volume = 0.6f;
    // Only a starting text: the monitor overwrites it when the warning first lights up.
    Text* seconds = Label(Element(scene, life_setup::COUNTDOWN_TEXT, alert->GetObject(), {280, 40}, {0, -16}),
                          "5 s", 34, Color::White());

    // Both panels start hidden; the monitor shows them at the first frame outside the area.
    countDown->GetObject()->SetActive(false);
    alert->GetObject()->SetActive(false);
    monitor.alertPanel = alert;
    monitor.countDownPanel = countDown;
    monitor.stayTimeCountdownText = seconds;
}

void ConfigureLifeSystem(Scene& scene, SceneObject* aircraftRoot) {
    if (!aircraftRoot) {
        Log::Error("ConfigureLifeSystem: the aircraft root is null");
        return;
    }
    // Refused before anything is added, so a second call cannot double the emitters, death targets
    // or warning panels.
    if (aircraftRoot->GetComponent<FighterLifeSystem>()) {
        Log::Error("ConfigureLifeSystem: {0} already has a FighterLifeSystem", aircraftRoot->Name());
        return;
    }
    auto* life = aircraftRoot->AddComponent<FighterLifeSystem>();
    // Without a configuration the component's own defaults apply, such as a lifeMax of 100.
    if (const auto* config = aircraftRoot->GetComponent<FighterConfiguration>()) CopyConfiguration(*config, *life);
    // The built-in stages are a fallback only; one configured effect is enough to leave them out.
    if (life->damageEffectInfos.empty()) AddDamageEffects(scene, aircraftRoot, *life);
    if (!life->unitDieEffect) {
        // If there is no template either, the field stays null, and FighterLifeSystem reports that
        // in Start.
        if (Effect* explosion = GetOrBuildEffectTemplates(scene).explosion) life->unitDieEffect = explosion;
    }
    // Lists the children present now, so a mesh attached directly to the root later would stay
    // visible after death.
    ConnectDeath(aircraftRoot, *life);

    auto* monitor = aircraftRoot->AddComponent<FighterDetectValidBattleArea>();
    // The area settings are not assigned here; the monitor looks for them in its Start.
    BuildBattleAreaWarningUI(scene, aircraftRoot, *monitor);
}
