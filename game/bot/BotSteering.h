#pragma once
// The stick work of the bot pilot: how to move pitch, yaw and roll so that
// the nose comes round to a wanted direction, the way a pilot flies a jet
// that turns by banking and pulling. Kept apart from the bot's decisions
// so that it can be tried on its own.

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace bot {

// Control values in the input systems' sense: pitch +1 nose up, yaw +1 nose
// right, roll +1 rolls left.
struct StickCommand {
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
};

struct SteeringGains {
    float rollGain = 2.2f;      // per radian of bank still to go
    float rollDamping = 0.12f;  // seconds of the current roll rate looked ahead
    float pitchGain = 4.0f;     // per radian of nose error, close in
    float yawGain = 3.0f;       // per radian of sideways error, close in
    float fineAngle = 8.0f;     // degrees: below it the bot aims instead of banking round
    float levelAngle = 2.0f;    // degrees: below it the wings go level

    void Fields(engine::FieldVisitor& v);
};

// Stick demand that turns an aircraft with world orientation `rotation`
// towards the world direction `desired`. `rollRate` is the aircraft's
// current roll rate in degrees per second (positive rolling left), for
// damping. A zero or non-finite direction gives a neutral stick.
StickCommand SteerTowards(const engine::Quaternion& rotation, const engine::Vector3& desired, float rollRate,
                          const SteeringGains& gains = {});

// Where to point to meet a target moving at `targetVelocity` with a shot
// (or the aircraft itself) travelling at `speed` from `from`: the first-order
// lead point. Falls back to the target's position when it cannot be met.
engine::Vector3 LeadPoint(const engine::Vector3& from, const engine::Vector3& targetPosition,
                          const engine::Vector3& targetVelocity, float speed);

} // namespace bot
