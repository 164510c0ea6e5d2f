#pragma once
// A trail (tail flame, smoke) that follows a missile while attached and
// fades out on its own once detached.

namespace engine {
class Transform;
}

class ITrailEffect {
public:
    virtual ~ITrailEffect() = default;

    virtual void Attach(engine::Transform* parent) = 0;
    virtual void Detach() = 0;
};
