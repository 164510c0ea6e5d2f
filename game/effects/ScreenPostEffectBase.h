#pragma once
// Base of the full-screen effects on a camera: checks once, before the
// first frame, that the device can run image effects (and turns the effect
// off when it cannot), and makes an effect's material from its shader on
// demand. The device queries and the pass drawing are virtual so tests can
// stand in for a GPU.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
class RenderTexture;
class Shader;
} // namespace engine

class ScreenPostEffectBase : public engine::Component {
    ENGINE_COMPONENT(ScreenPostEffectBase)

protected:
    void Start() override;

    void CheckResources();
    bool CheckSupport();
    // The material to draw with: `material` when it already uses `shader`,
    // a new one when it does not, none when the shader is missing or cannot
    // run here.
    std::shared_ptr<engine::Material> CheckShaderAndCreateMaterial(const std::shared_ptr<engine::Shader>& shader,
                                                                   const std::shared_ptr<engine::Material>& material);

    virtual bool DeviceSupportsImageEffects() const;
    virtual bool ShaderSupported(const engine::Shader& shader) const;
    // One full-screen pass (Graphics::Blit); pass -1 runs every pass.
    virtual void BlitPass(engine::RenderTexture* source, engine::RenderTexture* destination,
                          engine::Material* material, int pass);
};
