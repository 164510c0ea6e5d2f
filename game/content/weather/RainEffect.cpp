/*
 * Simulates rain in a box that travels with the camera and submits it as one particle batch per
 * frame. Drop positions are stored relative to the camera, so camera movement is subtracted from
 * them and drops leaving one side re-enter at the other. The pool of positions persists between
 * frames, while the instance list is refilled from it each time.
 */
#include "game/content/weather/RainEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace content {

// Visits the settings only; the drop pool and the last camera position are working state and stay
// out.
void RainEffect::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "RainIntensity", RainIntensity);
    engine::Field(v, "maxDrops", maxDrops);
    engine::Field(v, "radius", radius);
    engine::Field(v, "height", height);
    engine::Field(v, "fallSpeed", fallSpeed);
    engine::Field(v, "wind", wind);
    engine::Field(v, "dropSize", dropSize);
    engine::Field(v, "nearClear", nearClear);
    engine::Field(v, "color", color);
    engine::Field(v, "material", material);
}

std::shared_ptr<engine::Material> RainEffect::DefaultMaterial() {
    static std::shared_ptr<engine::Material> mat = [] {
        // A thin vertical streak, soft at its ends, in a square texture.
        const int W = 32, H = 32;
        std::vector<uint8_t> px(size_t(W) * H * 4, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float dx = std::fabs((x + 0.5f) - W * 0.5f);
                // Only the two middle columns, 0.5 from the centre, get any alpha: 1.2 - 0.5 =
                // 0.7. The next ones, at 1.5, clamp to zero.
                float across = std::clamp(1.2f - dx, 0.0f, 1.0f);
                float t = (y + 0.5f) / H;
                // Alpha climbs over the first quarter of the height and falls over the last.
                float along = std::clamp(std::min(t, 1.0f - t) * 4.0f, 0.0f, 1.0f);
                uint8_t* p = &px[(size_t(y) * W + x) * 4];
                // Transparent texels are white too, so filtering cannot bleed a dark rim into the
                // streak.
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(255.0f * across * along);
            }
        auto tex = engine::Texture::Create(W, H, px.data(), true, false);
        tex->SetAssetPath("Generated/Textures/RainStreak");
        auto m = std::make_shared<engine::Material>("Particles/Alpha");
        m->SetBlendMode(engine::BlendMode::Alpha);
        m->SetMainTexture(tex);
        m->SetColor("_TintColor", {1, 1, 1, 1});
        m->SetAssetPath("Generated/Materials/Rain");
        return m;
    }();
    return mat;
}

void RainEffect::Awake() {
    if (maxDrops < 0) maxDrops = 0;
}

void RainEffect::LateUpdate() {
    // Reset before the early return, so a frame without rain reports no drops.
    m_Count = 0;
    // NaN would pass through clamp, so non-finite values become zero first.
    float intensity = std::clamp(std::isfinite(RainIntensity) ? RainIntensity : 0.0f, 0.0f, 1.0f);
    engine::Camera* cam = engine::Camera::Main();
    if (intensity <= 0.0f || !cam || maxDrops <= 0) return;
    size_t want = size_t(std::lround(intensity * float(maxDrops)));
    float r = std::max(radius, 1.0f), h = std::max(height, 1.0f);
    // The pool grows but never shrinks; lighter rain uses just its first `want` entries.
    while (m_Positions.size() < want)
        m_Positions.push_back({m_Rng.Range(-r, r), m_Rng.Range(-h * 0.5f, h * 0.5f), m_Rng.Range(-r, r)});

    engine::Vector3 camPos = cam->GetTransform()->Position();
    // Drops stay put in the world while the camera moves; wrap them into the box.
    engine::Vector3 moved = m_HasCamera ? camPos - m_LastCamera : engine::Vector3(0.0f);
    if (glm::length(moved) > r) moved = engine::Vector3(0.0f); // a jump: keep the pattern
    m_LastCamera = camPos;
    m_HasCamera = true;
    float dt = engine::Time::DeltaTime();
    engine::Vector3 fall = wind + engine::Vector3(0.0f, -fallSpeed, 0.0f);
    // If the camera advances 2 m, a drop standing still in the world must move 2 m back relative
    // to it.
    engine::Vector3 step = fall * dt - moved;

    // Streaks lean along the fall direction as seen on screen.
    engine::Vector3 right = cam->GetTransform()->Right(), up = cam->GetTransform()->Up();
    engine::Vector3 dir = glm::normalize(fall);
    // Zero means falling straight down the screen; equal parts down and right give 45 degrees. All
    // drops share the angle.
    float lean = std::atan2(glm::dot(dir, right), -glm::dot(dir, up));

    m_Instances.resize(want);
    size_t drawn = 0;
    auto wrap = [](float v, float half) {
        float span = half * 2.0f;
        // fmod keeps the sign of its input, hence the correction below. With half = 10, 12 becomes
        // -8 and -13 becomes 7.
        v = std::fmod(v + half, span);
        if (v < 0) v += span;
        return v - half;
    };
    for (size_t i = 0; i < want; ++i) {
        engine::Vector3& p = m_Positions[i];
        p += step;
        // `radius` is already a half extent, but `height` is the full one and has to be halved.
        p = {wrap(p.x, r), wrap(p.y, h * 0.5f), wrap(p.z, r)};
        // A streak right at the lens would fill the screen.
        if (glm::dot(p, p) < nearClear * nearClear) continue;
        // Skipped drops keep moving in the pool, and those drawn are packed without gaps.
        engine::ParticleInstance& inst = m_Instances[drawn++];
        inst.position = camPos + p;
        inst.size = dropSize;
        inst.color = color;
        inst.rotation = lean;
    }
    m_Instances.resize(drawn);
    m_Count = drawn;
    if (engine::Renderer* renderer = engine::Renderer::Instance()) {
        engine::ParticleBatch batch;
        // Points into the member vector, whose contents are overwritten by the next update.
        batch.particles = m_Instances.data();
        batch.count = m_Instances.size();
        batch.material = material ? material : DefaultMaterial();
        batch.layer = GetObject()->Layer();
        renderer->SubmitParticles(batch);
    }
}

} // namespace content
