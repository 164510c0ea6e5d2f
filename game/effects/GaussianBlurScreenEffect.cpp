/*
 * Shrinks the camera image into a temporary target, blurs it there by passing it back and forth
 * between two temporaries, and stretches the result onto the destination. The material is asked
 * for again on each image, so a changed shader takes effect on the next one. With no material or
 * no source, a single pass without a material replaces the blur.
 */
#include "game/effects/GaussianBlurScreenEffect.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/effects/ScreenEffectShaders.h"

namespace {
const char* BLUR_SIZE = "_BlurSize";
}

GaussianBlurScreenEffect::GaussianBlurScreenEffect() : gaussianBlurShader(screen_effect_shaders::GaussianBlur()) {}

void GaussianBlurScreenEffect::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "gaussianBlurShader", gaussianBlurShader);
    engine::Field(v, "iterations", iterations);
    engine::Field(v, "blurSpread", blurSpread);
    engine::Field(v, "downSample", downSample);
}

std::shared_ptr<engine::Material> GaussianBlurScreenEffect::Material() {
    m_GaussianBlurMaterial = CheckShaderAndCreateMaterial(gaussianBlurShader, m_GaussianBlurMaterial);
    return m_GaussianBlurMaterial;
}

void GaussianBlurScreenEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    std::shared_ptr<engine::Material> material = Material();
    if (!material || !source) {
        BlitPass(source, destination, nullptr, -1);
        return;
    }
    // A downSample of 0 would divide by zero; negative ones mean nothing.
    const int down = std::max(1, downSample);
    const int w = source->Width() / down;
    const int h = source->Height() / down;

    engine::RenderTexture* a = engine::RenderTexture::GetTemporary(w, h, false);
    if (!a->LinearFilter()) a->SetFilter(true);
    BlitPass(source, a, nullptr, -1);
    for (int32_t i = 0; i < iterations; ++i) {
        // With the defaults the three rounds use spacings of 1.0, 1.6 and 2.2 texels of the
        // reduced image.
        material->SetFloat(BLUR_SIZE, 1.0f + static_cast<float>(i) * blurSpread);
        engine::RenderTexture* b = engine::RenderTexture::GetTemporary(w, h, false);
        BlitPass(a, b, material.get(), 0);
        // Given back as soon as it has been read, so at most two temporaries are held at once.
        // Each round ends with its result in `a`, so the final copy also works with zero
        // iterations.
        engine::RenderTexture::ReleaseTemporary(a);
        a = engine::RenderTexture::GetTemporary(w, h, false);
        BlitPass(b, a, material.get(), 1);
        engine::RenderTexture::ReleaseTemporary(b);
    }
    BlitPass(a, destination, nullptr, -1);
    engine::RenderTexture::ReleaseTemporary(a);
}
