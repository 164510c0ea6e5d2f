#pragma once
// Rain around the main camera: falling streaks drawn as camera-facing
// particles, as many as the intensity asks for (0 none, 1 full rain). The
// map selection drives RainIntensity for the chosen weather.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleBatch.h"

namespace engine {
class Material;
}

namespace content {

class RainEffect : public engine::Component {
public:
    ENGINE_COMPONENT(RainEffect)

    float RainIntensity = 0.0f;      // 0..1
    int32_t maxDrops = 3000;         // drops at full intensity
    float radius = 45.0f;            // half-width of the box of rain around the camera, metres
    float height = 40.0f;            // height of that box
    float fallSpeed = 60.0f;         // metres per second
    engine::Vector3 wind{6.0f, 0.0f, 3.0f};
    float dropSize = 1.1f;           // billboard size, metres
    float nearClear = 3.5f;          // no streaks closer than this to the camera
    engine::Color color{0.80f, 0.84f, 0.90f, 0.32f};
    std::shared_ptr<engine::Material> material; // null: the built-in streak material

    void Fields(engine::FieldVisitor& v) override;

    // Drops drawn in the last frame.
    size_t ActiveDrops() const { return m_Count; }
    // The streak material used when none is set.
    static std::shared_ptr<engine::Material> DefaultMaterial();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<engine::Vector3> m_Positions; // relative to the camera
    std::vector<engine::ParticleInstance> m_Instances;
    engine::Rng m_Rng{0xA11Du};
    engine::Vector3 m_LastCamera{0.0f};
    bool m_HasCamera = false;
    size_t m_Count = 0;
};

} // namespace content
