/*
 * Forwards full-screen passes to the renderer's free function, and reports image effects as
 * supported only while a renderer exists and has a GPU.
 */
#include "engine/render/Graphics.h"

#include "engine/render/Renderer.h"

namespace engine {

void RendererBlit(RenderTexture* src, RenderTexture* dst, Material* material, int pass); // Renderer.cpp

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material, int pass) {
    RendererBlit(source, destination, material, pass);
}

bool Graphics::SupportsImageEffects() {
    Renderer* r = Renderer::Instance();
    return r && r->HasGpu();
}

} // namespace engine
