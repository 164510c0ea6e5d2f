/*
 * Checks device support once at start and supplies derived effects with a material on each
 * request. It stores no material itself: the derived effect keeps the returned pointer and hands
 * it back on the next call, which is what allows reuse.
 */
#include "game/effects/ScreenPostEffectBase.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

void ScreenPostEffectBase::Start() { CheckResources(); }

void ScreenPostEffectBase::CheckResources() {
    if (!CheckSupport()) SetEnabled(false);
}

bool ScreenPostEffectBase::CheckSupport() {
    if (DeviceSupportsImageEffects()) return true;
    engine::Log::Warning("This platform does not support image effects or render textures.");
    return false;
}

std::shared_ptr<engine::Material> ScreenPostEffectBase::CheckShaderAndCreateMaterial(
    const std::shared_ptr<engine::Shader>& shader, const std::shared_ptr<engine::Material>& material) {
    if (!shader) return nullptr;
    const bool supported = ShaderSupported(*shader);
    // Compares shader objects, not names, so another shader object under the same name leads to a
    // new material without the values set on the old one.
    if (supported && material && material->GetShader() == shader) return material;
    // Returned even when a material was passed in, so a caller that stores the result drops its
    // old one.
    if (!supported) return nullptr;
    // Made in code and owned by the effect: nothing saves or unloads it.
    return std::make_shared<engine::Material>(shader);
}

bool ScreenPostEffectBase::DeviceSupportsImageEffects() const { return engine::Graphics::SupportsImageEffects(); }

bool ScreenPostEffectBase::ShaderSupported(const engine::Shader& shader) const { return shader.IsSupported(); }

void ScreenPostEffectBase::BlitPass(engine::RenderTexture* source, engine::RenderTexture* destination,
                                    engine::Material* material, int pass) {
    engine::Graphics::Blit(source, destination, material, pass);
}
