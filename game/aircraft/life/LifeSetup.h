#pragma once
// Puts the life system and the battle-area watch on a player aircraft:
// life settings from the aircraft's FighterConfiguration (when it has one),
// smoke and fire damage effects at the model's damage effect points, the
// pooled explosion as die effect, the death reaction (explosion, model
// hidden, systems stopped, life frozen, area watch stopped) and the
// battle-area warning UI.

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

class FighterDetectValidBattleArea;
class FighterLifeSystem;

namespace life_setup {
inline constexpr const char* WARNING_CANVAS = "BattleAreaWarningCanvas";
inline constexpr const char* ALERT_PANEL = "AlertPanel";
inline constexpr const char* COUNTDOWN_PANEL = "CountDownPanel";
inline constexpr const char* COUNTDOWN_TEXT = "StayTimeCountdownText";
inline constexpr const char* DAMAGE_EFFECT = "DamageEffect"; // child of DamageEffectPoint{i}
} // namespace life_setup

// `scene` holds `aircraftRoot` (for the player templates: the template
// scene). Call it after the hub has been added so that the death reaction
// can stop the aircraft's systems. Adds the components only once.
void ConfigureLifeSystem(engine::Scene& scene, engine::SceneObject* aircraftRoot);

// The warning UI alone, for an aircraft that already has the watch.
void BuildBattleAreaWarningUI(engine::Scene& scene, engine::SceneObject* aircraftRoot,
                              FighterDetectValidBattleArea& monitor);
