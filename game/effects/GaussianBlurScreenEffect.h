#pragma once
// Blurs the camera's whole picture (the scene turns it on, e.g. under the
// pause menu): a separable Gaussian blur run `iterations` times on an image
// downsampled by `downSample`, the sample spacing growing by `blurSpread`
// each time.

#include <cstdint>
#include <memory>

#include "engine/core/Fields.h"
#include "game/effects/ScreenPostEffectBase.h"

class GaussianBlurScreenEffect : public ScreenPostEffectBase {
    ENGINE_COMPONENT(GaussianBlurScreenEffect)

public:
    GaussianBlurScreenEffect();

    std::shared_ptr<engine::Material> m_GaussianBlurMaterial;
    std::shared_ptr<engine::Shader> gaussianBlurShader; // default: the game's blur shader
    int32_t iterations = 3;
    float blurSpread = 0.6f;
    int32_t downSample = 2; // values below 1 are treated as 1

    // The material, made from the shader when needed; null when the shader
    // is missing or cannot run here.
    std::shared_ptr<engine::Material> Material();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
};
