#pragma once
// Full-screen passes for image hooks and what the device supports.

namespace engine {

class Material;
class RenderTexture;

class Graphics {
public:
    // Draws `source` into `destination` through `material` (its shader gets
    // the source as "_MainTex"); `pass` -1 runs every pass of the shader in
    // turn, otherwise only that pass. No material: a plain copy. A null
    // destination is the screen. Scaling is bilinear.
    static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr, int pass = -1);

    // True when there is a GPU with render textures and full-screen passes
    // (false headless).
    static bool SupportsImageEffects();
    static bool SupportsRenderTextures() { return SupportsImageEffects(); }
};

} // namespace engine
