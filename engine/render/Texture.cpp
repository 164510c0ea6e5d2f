/*
 * Keeps CPU pixels and a version number for textures, and a pool of reusable render targets.
 * Changing the pixels or the size raises the version, which the renderer can compare with the one
 * it last uploaded. GL work is left to GpuResources and to a delete queue, where each name travels
 * with the context generation it belongs to.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/gl/Gpu.h"

namespace engine {

Texture::Texture(int width, int height, bool linear, bool repeat)
    : m_Width(std::max(1, width)), m_Height(std::max(1, height)), m_Linear(linear), m_Repeat(repeat) {}

Texture::~Texture() {
    if (m_GpuTexture) gpu::QueueDelete(gpu::Kind::Texture, m_GpuTexture, m_GpuGeneration);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, const uint8_t* rgba, bool linearFilter, bool repeat) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Texture::Create: invalid size {0}x{1}; using 1x1", width, height);
        width = height = 1;
        // The caller's buffer was meant for the rejected dimensions, so it is not read; the result
        // is one transparent pixel.
        rgba = nullptr;
    }
    std::shared_ptr<Texture> t(new Texture(width, height, linearFilter, repeat));
    t->m_Pixels.assign(size_t(width) * height * 4, 0);
    if (rgba) std::memcpy(t->m_Pixels.data(), rgba, t->m_Pixels.size());
    return t;
}

void Texture::SetPixels(const uint8_t* rgba) {
    if (!rgba) return;
    if (IsRenderTexture()) {
        Log::Error("Texture::SetPixels: a render texture has no CPU pixels");
        return;
    }
    m_Pixels.resize(size_t(m_Width) * m_Height * 4);
    std::memcpy(m_Pixels.data(), rgba, m_Pixels.size());
    ++m_Version;
}

void Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Texture::Resize: invalid size {0}x{1}", width, height);
        return;
    }
    m_Width = width;
    m_Height = height;
    // A render target has no CPU pixels, so only its size and version change here.
    if (!IsRenderTexture()) m_Pixels.assign(size_t(width) * height * 4, 0);
    ++m_Version;
}

RenderTexture::RenderTexture(int width, int height, bool depth) : Texture(width, height, true, false), m_Depth(depth) {}

// Runs before ~Texture, which queues the colour texture; only the framebuffer and depth buffer are
// left to this class.
RenderTexture::~RenderTexture() {
    if (m_GpuFramebuffer) gpu::QueueDelete(gpu::Kind::Framebuffer, m_GpuFramebuffer, m_GpuGeneration);
    if (m_GpuDepth) gpu::QueueDelete(gpu::Kind::Renderbuffer, m_GpuDepth, m_GpuGeneration);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, bool depth) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("RenderTexture::Create: invalid size {0}x{1}; using 1x1", width, height);
        width = height = 1;
    }
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, depth));
}

void RenderTexture::ReadPixels(std::vector<uint8_t>& rgba) const {
    rgba.clear();
    if (!gpu::Available() || !m_GpuFramebuffer) return;
    GpuResources::ReadTarget(*this, rgba);
}

namespace {
struct PoolEntry {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
};
std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}
} // namespace

// A reused target keeps its old contents and write count, as nothing is cleared here. The pool
// stays the owner, so the pointer must go back through ReleaseTemporary and must not be deleted.
RenderTexture* RenderTexture::GetTemporary(int width, int height, bool depth) {
    width = std::max(1, width);
    height = std::max(1, height);
    for (PoolEntry& e : Pool()) {
        if (!e.inUse && e.texture->Width() == width && e.texture->Height() == height && e.texture->HasDepth() == depth) {
            e.inUse = true;
            return e.texture.get();
        }
    }
    // Growing the vector moves only the shared pointers, so raw pointers handed out earlier stay
    // valid.
    Pool().push_back({Create(width, height, depth), true});
    return Pool().back().texture.get();
}

// Only marks the entry free; the target stays in the pool for the next matching request.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return;
    for (PoolEntry& e : Pool()) {
        if (e.texture.get() == texture) {
            if (!e.inUse) Log::Warning("RenderTexture::ReleaseTemporary: texture released twice");
            e.inUse = false;
            return;
        }
    }
    Log::Error("RenderTexture::ReleaseTemporary: not a temporary texture");
}

// Also drops targets still in use, so pointers from GetTemporary must not be used afterwards.
void RenderTexture::ClearTemporaryPool() { Pool().clear(); }

size_t RenderTexture::TemporaryCount() { return Pool().size(); }

} // namespace engine
