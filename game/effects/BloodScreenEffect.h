#pragma once
// Stains the camera's picture with blood in proportion to the damage the
// player has taken: the player's life system writes `bloodAmount` each
// frame; the overlay texture is blended over the image by that amount.

#include <memory>

#include "engine/core/Fields.h"
#include "game/effects/ScreenPostEffectBase.h"

namespace engine {
class Texture;
}

class BloodScreenEffect : public ScreenPostEffectBase {
    ENGINE_COMPONENT(BloodScreenEffect)

public:
    BloodScreenEffect();

    std::shared_ptr<engine::Material> m_BloodMaterial;
    std::shared_ptr<engine::Shader> bloodShader;      // default: the game's blend shader
    std::shared_ptr<engine::Texture> mainTexture;     // default: the game's blood overlay
    float edgeSharpness = 1.0f;
    float bloodAmount = 0.0f; // kept in 0..1

    // The material, made from the shader when needed; null when the shader
    // is missing or cannot run here.
    std::shared_ptr<engine::Material> Material();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
};
