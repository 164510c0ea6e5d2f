/*
 * Draws the camera's picture through a blood blend material, with bloodAmount as the strength of
 * the overlay. The constructor sets the default shader and texture, and Fields exposes them with
 * the two numbers. OnRenderImage asks Material for the material on each run.
 */
#include "game/effects/BloodScreenEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/effects/ScreenEffectShaders.h"

BloodScreenEffect::BloodScreenEffect()
    : bloodShader(screen_effect_shaders::BloodBlend()), mainTexture(content::SpriteAtlas::BloodOverlayTexture()) {}

void BloodScreenEffect::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "bloodShader", bloodShader);
    engine::Field(v, "mainTexture", mainTexture);
    engine::Field(v, "edgeSharpness", edgeSharpness);
    engine::Field(v, "bloodAmount", bloodAmount);
}

std::shared_ptr<engine::Material> BloodScreenEffect::Material() {
    m_BloodMaterial = CheckShaderAndCreateMaterial(bloodShader, m_BloodMaterial);
    return m_BloodMaterial;
}

void BloodScreenEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    std::shared_ptr<engine::Material> material = Material();
    if (!material) {
        // Without a material the picture is still passed on, only unstained.
        BlitPass(source, destination, nullptr, -1);
        return;
    }
    // NaN (from a broken life value) counts as no damage.
    bloodAmount = std::isnan(bloodAmount) ? 0.0f : std::clamp(bloodAmount, 0.0f, 1.0f);
    material->SetTexture("_BlendTex", mainTexture);
    material->SetFloat("_BlendAmount", bloodAmount);
    material->SetFloat("_EdgeSharpness", edgeSharpness);
    BlitPass(source, destination, material.get(), -1);
}
