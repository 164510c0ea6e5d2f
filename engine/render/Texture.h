#pragma once
// Textures: CPU pixels (RGBA8) that the renderer uploads lazily, so that a
// headless run keeps working with the same objects. Render textures are GPU
// colour (and depth) targets that cameras and image hooks draw into.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Texture : public Asset {
public:
    // `rgba` holds width*height*4 bytes, rows bottom-up as GL samples them
    // (uv (0,0) is the first pixel); null gives a transparent texture.
    static std::shared_ptr<Texture> Create(int width, int height, const uint8_t* rgba, bool linearFilter = true,
                                           bool repeat = false);
    ~Texture() override;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool LinearFilter() const { return m_Linear; }
    bool Repeat() const { return m_Repeat; }
    void SetFilter(bool linear) { m_Linear = linear; ++m_Version; }
    void SetRepeat(bool repeat) { m_Repeat = repeat; ++m_Version; }

    // Replaces all pixels (width*height*4 bytes); uploaded again before the next draw.
    void SetPixels(const uint8_t* rgba);
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    // Resizes, keeping nothing of the old pixels (transparent).
    void Resize(int width, int height);

    virtual bool IsRenderTexture() const { return false; }

    // --- Renderer-side state (GL names, opaque to users) ---
    uint32_t GpuTexture() const { return m_GpuTexture; }
    uint64_t Version() const { return m_Version; }

protected:
    Texture(int width, int height, bool linear, bool repeat);
    friend class GpuResources;

    int m_Width = 0;
    int m_Height = 0;
    bool m_Linear = true;
    bool m_Repeat = false;
    std::vector<uint8_t> m_Pixels;
    uint64_t m_Version = 1;
    uint64_t m_UploadedVersion = 0;
    uint32_t m_GpuTexture = 0;
    uint64_t m_GpuGeneration = 0; // context the names belong to
    int m_GpuWidth = 0, m_GpuHeight = 0;
};

// A colour target with an optional depth buffer; cameras render into it
// (Camera::targetTexture) and 2D lists or materials can sample it.
class RenderTexture : public Texture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height, bool depth = true);
    ~RenderTexture() override;

    bool HasDepth() const { return m_Depth; }
    bool IsRenderTexture() const override { return true; }

    // Reads the colour back as RGBA8, rows top-down (image order). Empty
    // when there is no GPU (headless) or nothing was ever drawn into it.
    void ReadPixels(std::vector<uint8_t>& rgba) const;

    // Number of times something has been drawn into this target; image
    // hooks that never write their destination are passed through.
    uint64_t WriteCount() const { return m_WriteCount; }
    void MarkWritten() { ++m_WriteCount; }

    // A pool of temporary targets for image hooks: a released texture is
    // handed out again for the same size and depth flag.
    static RenderTexture* GetTemporary(int width, int height, bool depth = false);
    static void ReleaseTemporary(RenderTexture* texture);
    // Drops every pooled texture (released or not); for shutdown and tests.
    static void ClearTemporaryPool();
    static size_t TemporaryCount();

    uint32_t GpuFramebuffer() const { return m_GpuFramebuffer; }

private:
    RenderTexture(int width, int height, bool depth);
    friend class GpuResources;

    bool m_Depth = true;
    uint64_t m_WriteCount = 0;
    uint32_t m_GpuFramebuffer = 0;
    uint32_t m_GpuDepth = 0;
};

} // namespace engine
