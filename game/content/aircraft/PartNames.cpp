/*
 * Builds the names by which aircraft parts are looked up and lists the parts a type needs. Indexed
 * names are a fixed stem plus a number, so code that creates parts and code that searches for them
 * agree as long as both call these functions. AnimationBindings serves a table built on first use,
 * and RequiredParts adds those bound parts to the points, mounts and doors it derives from the
 * type's JetDesign. FindPart resolves one such name in an object tree.
 */
#include "game/content/aircraft/PartNames.h"

#include <map>

#include "engine/core/SceneObject.h"
#include "game/content/aircraft/JetDesign.h"

namespace content::parts {

std::string LeftExhaust(int k) { return "LeftExhaust" + std::to_string(k); }
std::string RightExhaust(int k) { return "RightExhaust" + std::to_string(k); }
std::string Exhaust(int k) { return "Exhaust" + std::to_string(k); }
std::string GeneralMissileMount(int i) { return "GeneralMissileMount" + std::to_string(i); }
std::string SpecialMissileMount(int i) { return "SpecialMissileMount" + std::to_string(i); }
std::string DamageEffectPoint(int i) { return "DamageEffectPoint" + std::to_string(i); }

// Tests the root before its children, so a parent wins over a descendant of the same name, and one
// child's whole subtree is searched before the next child. Returns null for a null root or when
// nothing matches.
engine::SceneObject* FindPart(engine::SceneObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->Name() == name) return root;
    for (engine::Transform* t : root->GetTransform()->Children())
        if (engine::SceneObject* hit = FindPart(t->GetObject(), name)) return hit;
    return nullptr;
}

namespace {
// Calls the naming function for 0 to 7, so LeftExhaust yields LeftExhaust0 up to LeftExhaust7, the
// same indices RoundNozzle gives its petals.
std::vector<std::string> Petals(std::string (*name)(int)) {
    std::vector<std::string> v;
    for (int k = 0; k < EXHAUST_PETALS; ++k) v.push_back(name(k));
    return v;
}

std::vector<SurfaceBinding> Wings(bool ailerons, bool flapsInvert) {
    // Slats hang ahead of their hinge and droop with +X, but their target
    // angles are negative: inverted. Flaps droop for braking (positive
    // targets) when inverted; the F35's flaperons roll the aircraft and
    // keep the aileron sense.
    std::vector<SurfaceBinding> v = {
        {"leftSlat", {LEFT_SLAT}, 0, true},
        {"rightSlat", {RIGHT_SLAT}, 0, true},
    };
    if (ailerons) {
        v.push_back({"leftAileron", {LEFT_AILERON}, 0, false});
        v.push_back({"rightAileron", {RIGHT_AILERON}, 0, false});
    }
    v.push_back({"leftFlap", {LEFT_FLAP}, 0, flapsInvert});
    v.push_back({"rightFlap", {RIGHT_FLAP}, 0, flapsInvert});
    v.push_back({"leftElevator", {LEFT_ELEVATOR}, 0, false});
    v.push_back({"rightElevator", {RIGHT_ELEVATOR}, 0, false});
    // Rudders turn about local Y, hence axis 1; the surfaces above hinge along local X.
    v.push_back({"leftRudder", {LEFT_RUDDER}, 1, false});
    v.push_back({"rightRudder", {RIGHT_RUDDER}, 1, false});
    return v;
}

std::map<std::string, std::vector<SurfaceBinding>> MakeBindings() {
    std::map<std::string, std::vector<SurfaceBinding>> m;
    auto f18 = Wings(true, true);
    f18.push_back({"leftExhaustArray", Petals(&LeftExhaust), 0, false});
    f18.push_back({"rightExhaustArray", Petals(&RightExhaust), 0, false});
    m["F18"] = f18;

    auto f22 = Wings(true, true);
    f22.push_back({"leftEngineUpExhaust", {LEFT_ENGINE_UP_EXHAUST}, 0, false});
    f22.push_back({"leftEngineDownExhaust", {LEFT_ENGINE_DOWN_EXHAUST}, 0, false});
    f22.push_back({"rightEngineUpExhaust", {RIGHT_ENGINE_UP_EXHAUST}, 0, false});
    f22.push_back({"rightEngineDownExhaust", {RIGHT_ENGINE_DOWN_EXHAUST}, 0, false});
    f22.push_back({"leftTailFlameRoot", {LEFT_TAIL_FLAME_ROOT}, 0, false});
    f22.push_back({"rightTailFlameRoot", {RIGHT_TAIL_FLAME_ROOT}, 0, false});
    m["F22"] = f22;

    auto f35 = Wings(false, false);
    f35.push_back({"exhaustArray", Petals(&Exhaust), 0, false});
    m["F35"] = f35;
    return m;
}
} // namespace

const std::vector<SurfaceBinding>& AnimationBindings(const std::string& playerType) {
    // Built on the first call and const from then on, so the returned references stay valid.
    static const auto bindings = MakeBindings();
    // Static because the function returns a reference, which must outlive the call for unknown
    // names too.
    static const std::vector<SurfaceBinding> none;
    auto it = bindings.find(playerType);
    return it == bindings.end() ? none : it->second;
}

std::vector<std::string> RequiredParts(const std::string& type) {
    std::vector<std::string> out = {BODY,      BODY_POINT,     COCKPIT_SEAT_POINT, COCKPIT_HUD_POINT,
                                    WING_POINT, FRONT_POINT,   GUN_FIRE_POINT,     AUDIO_SOURCES};
    for (int i = 0; i < DAMAGE_EFFECT_POINTS; ++i) out.push_back(DamageEffectPoint(i));
    const JetDesign* d = FindDesign(type);
    // A type without a design still gets the eight fixed names and three damage points, but no
    // mounts, flame roots or doors.
    if (d) {
        for (int i = 0; i < d->generalMounts; ++i) out.push_back(GeneralMissileMount(i));
        for (int i = 0; i < d->specialMounts; ++i) out.push_back(SpecialMissileMount(i));
        if (d->engines >= 2) {
            out.push_back(LEFT_TAIL_FLAME_ROOT);
            out.push_back(RIGHT_TAIL_FLAME_ROOT);
        } else {
            out.push_back(TAIL_FLAME_ROOT);
        }
        if (d->bay) {
            out.push_back(LEFT_BAY_DOOR);
            out.push_back(RIGHT_BAY_DOOR);
        }
    }
    // Names are not made unique: a twin-engined F22 lists its tail flame roots twice, from the
    // engine count and again from its bindings.
    for (const SurfaceBinding& b : AnimationBindings(type))
        for (const auto& p : b.parts) out.push_back(p);
    return out;
}

} // namespace content::parts
