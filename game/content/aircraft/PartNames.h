#pragma once
// Names of the child objects of every generated aircraft model. Animation,
// weapon, camera and effect set-ups find the parts by these names (see
// FindPart), so they are fixed here once.
//
// Object tree of a model (root named after the type, e.g. "F18"):
//
//   <Type>                      root; no mesh
//     Body                      fuselage, canopy, intakes, fixed wing and fin parts
//     <Surface>_Hinge           static frame at a hinge line (one per moving part)
//       <Surface>               the moving part; identity local pose at rest
//     LeftWing / RightWing      swing wings only: pivot (turns about local Y);
//                               their slats, flaps and ailerons hang below them
//     <Engine>Nozzle            static frame at a round nozzle
//       <Engine>ExhaustSlot{k}  static frame turned k/N of a turn about z
//         <Engine>Exhaust{k}    a nozzle petal; +X flares it open
//     points (no mesh):         BodyPoint, CockpitSeatPoint, CockpitHUDPoint,
//                               WingPoint, FrontPoint, GunFirePoint,
//                               GeneralMissileMount{i}, SpecialMissileMount{i},
//                               LeftTailFlameRoot / RightTailFlameRoot (twin) or
//                               TailFlameRoot (single), DamageEffectPoint{0..2},
//                               AudioSources
//
// Hinge frames: moving parts turn about ONE local axis with their other two
// Euler angles 0, so writing a single Euler component (as the animation
// systems do) turns them exactly about the hinge.
//   slats, ailerons, flaps, elevators, canards: local X along the hinge,
//     pointing to the aircraft's right. +X lifts a trailing-edge surface and
//     droops a slat (a slat hangs ahead of its hinge).
//   rudders: local Y along the hinge, pointing up; +Y swings the trailing
//     edge to the aircraft's left.
//   exhaust petals: local X tangent to the nozzle; +X opens the nozzle.
//   F22 nozzle flaps: local X to the right; +X swings the flap's trailing edge
//     up (the up flap opens, the down flap closes).
//   tail flame roots (<Root>_Hinge → <Root>): at the nozzle exit, local +z
//     pointing out of the nozzle (backwards); +X turns the flame downwards.
//   bay doors: local Z along the hinge (forwards); the doors sit closed at 0.
//
// Points: rotation identity relative to the model (forward = nose) unless
// said otherwise. FrontPoint looks back at the aircraft. Missile mounts sit
// where the top of a hanging missile touches its pylon or bay rack.

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace content::parts {

inline constexpr const char* BODY = "Body";
inline constexpr const char* LEFT_SLAT = "LeftSlat";
inline constexpr const char* RIGHT_SLAT = "RightSlat";
inline constexpr const char* LEFT_AILERON = "LeftAileron";
inline constexpr const char* RIGHT_AILERON = "RightAileron";
inline constexpr const char* LEFT_FLAP = "LeftFlap";
inline constexpr const char* RIGHT_FLAP = "RightFlap";
inline constexpr const char* LEFT_ELEVATOR = "LeftElevator";
inline constexpr const char* RIGHT_ELEVATOR = "RightElevator";
inline constexpr const char* LEFT_RUDDER = "LeftRudder";
inline constexpr const char* RIGHT_RUDDER = "RightRudder";
inline constexpr const char* RUDDER = "Rudder"; // single-fin types
inline constexpr const char* LEFT_CANARD = "LeftCanard";
inline constexpr const char* RIGHT_CANARD = "RightCanard";
inline constexpr const char* LEFT_WING = "LeftWing";   // swing wings
inline constexpr const char* RIGHT_WING = "RightWing"; // swing wings
inline constexpr const char* LEFT_BAY_DOOR = "LeftBayDoor";
inline constexpr const char* RIGHT_BAY_DOOR = "RightBayDoor";

// F22 thrust-vectoring nozzle flaps.
inline constexpr const char* LEFT_ENGINE_UP_EXHAUST = "LeftEngineUpExhaust";
inline constexpr const char* LEFT_ENGINE_DOWN_EXHAUST = "LeftEngineDownExhaust";
inline constexpr const char* RIGHT_ENGINE_UP_EXHAUST = "RightEngineUpExhaust";
inline constexpr const char* RIGHT_ENGINE_DOWN_EXHAUST = "RightEngineDownExhaust";

inline constexpr const char* LEFT_TAIL_FLAME_ROOT = "LeftTailFlameRoot";
inline constexpr const char* RIGHT_TAIL_FLAME_ROOT = "RightTailFlameRoot";
inline constexpr const char* TAIL_FLAME_ROOT = "TailFlameRoot";

inline constexpr const char* BODY_POINT = "BodyPoint";
inline constexpr const char* COCKPIT_SEAT_POINT = "CockpitSeatPoint"; // cockpitPointFar ("Seat")
inline constexpr const char* COCKPIT_HUD_POINT = "CockpitHUDPoint";   // cockpitPointNear ("HUD")
inline constexpr const char* WING_POINT = "WingPoint";
inline constexpr const char* FRONT_POINT = "FrontPoint";
inline constexpr const char* GUN_FIRE_POINT = "GunFirePoint";
inline constexpr const char* AUDIO_SOURCES = "AudioSources";
inline constexpr int DAMAGE_EFFECT_POINTS = 3;

// "LeftExhaust3", "GeneralMissileMount0", "DamageEffectPoint2"...
std::string LeftExhaust(int k);
std::string RightExhaust(int k);
std::string Exhaust(int k); // single-engine types
std::string GeneralMissileMount(int i);
std::string SpecialMissileMount(int i);
std::string DamageEffectPoint(int i);
inline constexpr int EXHAUST_PETALS = 8;

// The first descendant of `root` (or root itself) with that name, depth first.
engine::SceneObject* FindPart(engine::SceneObject* root, const std::string& name);

// How one setting of a player aircraft's animation system maps onto the
// model: the setting's design name ("leftSlat", "leftExhaustArray"...), the
// part names (several for exhaust arrays), the rotate axis (0 X, 1 Y, 2 Z)
// and whether the angle is inverted to move the part the intended way.
struct SurfaceBinding {
    std::string setting;
    std::vector<std::string> parts;
    int axis = 0;
    bool invert = false;
};
// Bindings of "F18", "F22" or "F35"; empty for other names.
const std::vector<SurfaceBinding>& AnimationBindings(const std::string& playerType);

// Every named object a model must have for its systems: for the player
// aircraft the animated parts and all points; for AI types the points.
std::vector<std::string> RequiredParts(const std::string& type);

} // namespace content::parts
