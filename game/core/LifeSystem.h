#pragma once
// What a projectile damages: the life of an aircraft. Implemented by the
// player's and the AI's life components; projectiles look it up on the
// struck object or its nearest ancestor.

#include <cstdint>

class LifeSystem {
public:
    virtual ~LifeSystem() = default;

    // Property LifeCurrent (read and write).
    virtual int32_t LifeCurrent() const = 0;
    virtual void SetLifeCurrent(int32_t life) = 0;

    virtual void AddLife(int32_t life) = 0;
    virtual void ReduceLife(int32_t life) = 0;
};
