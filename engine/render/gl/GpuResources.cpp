// Lazy uploads of textures, render targets and meshes.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLCommon.h"
#include "engine/render/gl/Gpu.h"

namespace engine {

namespace {
// Brings the GPU copies of textures, render targets and meshes up to date just before use, and
// reads a target's pixels back. The Prepare calls forget GL names left from an earlier context,
// then compare the version last uploaded with the asset's current one and return early when they
// match. Otherwise they create the missing names, allocate or fill the storage and record the new
// version. They need a current context and give 0 or false while no GPU is available.
void ApplySampling(bool linear, bool repeat) {
    // Acts on the texture bound to GL_TEXTURE_2D. The minifying filter has to be set, because GL's
    // default expects mipmaps and only level 0 is uploaded here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}
} // namespace

namespace {
// Names made in an earlier context are forgotten (not deleted).
void Revalidate(uint64_t& generation, uint32_t* names[], int n, uint64_t& uploaded) {
    // The old names must not be deleted: in the new context the same numbers may belong to other
    // objects. Zeroing them makes the callers create fresh ones.
    if (generation == gpu::Generation()) return;
    for (int i = 0; i < n; ++i) *names[i] = 0;
    uploaded = 0;
    generation = gpu::Generation();
}
} // namespace

uint32_t GpuResources::PrepareTexture(Texture& t) {
    if (!gpu::Available()) return 0;
    {
        uint32_t* names[] = {&t.m_GpuTexture};
        Revalidate(t.m_GpuGeneration, names, 1, t.m_UploadedVersion);
        // A size remembered without its texture would lead to glTexSubImage2D on storage that does
        // not exist.
        if (!t.m_GpuTexture) t.m_GpuWidth = t.m_GpuHeight = 0;
    }
    if (t.IsRenderTexture()) {
        auto& rt = static_cast<RenderTexture&>(t);
        return PrepareTarget(rt) ? rt.m_GpuTexture : 0;
    }
    if (t.m_GpuTexture && t.m_UploadedVersion == t.m_Version) return t.m_GpuTexture;
    if (!t.m_GpuTexture) glGenTextures(1, &t.m_GpuTexture);
    glBindTexture(GL_TEXTURE_2D, t.m_GpuTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A pixel array shorter than width x height x 4 bytes (16384 for 64x64) is not read at all;
    // null then only allocates the storage. Widening to size_t first keeps the product from
    // overflowing int.
    const void* data = t.m_Pixels.size() >= size_t(t.m_Width) * t.m_Height * 4 ? t.m_Pixels.data() : nullptr;
    if (t.m_GpuWidth == t.m_Width && t.m_GpuHeight == t.m_Height && data)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.m_Width, t.m_Height, GL_RGBA, GL_UNSIGNED_BYTE, data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.m_Width, t.m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    t.m_GpuWidth = t.m_Width;
    t.m_GpuHeight = t.m_Height;
    ApplySampling(t.m_Linear, t.m_Repeat);
    t.m_UploadedVersion = t.m_Version;
    return t.m_GpuTexture;
}

bool GpuResources::PrepareTarget(RenderTexture& t) {
    if (!gpu::Available()) return false;
    {
        uint32_t* names[] = {&t.m_GpuTexture, &t.m_GpuFramebuffer, &t.m_GpuDepth};
        Revalidate(t.m_GpuGeneration, names, 3, t.m_UploadedVersion);
    }
    if (t.m_GpuFramebuffer && t.m_UploadedVersion == t.m_Version) return true;
    // The framebuffer bound on entry is put back below, because this can run in the middle of a
    // pass, when PrepareTexture meets a render texture, and GLPipeline keeps its own record of
    // what is bound.
    GLint prevFb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFb);
    if (!t.m_GpuTexture) glGenTextures(1, &t.m_GpuTexture);
    glBindTexture(GL_TEXTURE_2D, t.m_GpuTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.m_Width, t.m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(t.m_Linear, t.m_Repeat);
    if (!t.m_GpuFramebuffer) glGenFramebuffers(1, &t.m_GpuFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.m_GpuFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.m_GpuTexture, 0);
    if (t.m_Depth) {
        if (!t.m_GpuDepth) glGenRenderbuffers(1, &t.m_GpuDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.m_GpuDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.m_Width, t.m_Height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.m_GpuDepth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Start from transparent black rather than undefined memory.
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A scissor rectangle would cut the clear short. The test stays off on return, so
        // DrawCamera enables it only after binding its target.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | (t.m_Depth ? GL_DEPTH_BUFFER_BIT : 0));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFb));
    t.m_GpuWidth = t.m_Width;
    t.m_GpuHeight = t.m_Height;
    t.m_UploadedVersion = t.m_Version;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTexture {0}x{1}: framebuffer incomplete (0x{2})", t.m_Width, t.m_Height, int(status));
        return false;
    }
    return true;
}

uint32_t GpuResources::PrepareMesh(Mesh& m) {
    if (!gpu::Available()) return 0;
    if (m.m_Released) {
        // Only the GPU copy is left: usable while its context lives.
        if (m.m_GpuGeneration == gpu::Generation() && m.m_Vao) return m.m_Vao;
        return 0;
    }
    if (m.positions.empty() || m.indices.empty()) return 0;
    // The packing loop below reads one normal for each position, so the counts must agree.
    if (m.normals.size() != m.positions.size()) m.RecalculateNormals();
    if (m.m_GpuGeneration != gpu::Generation()) {
        m.m_Vao = m.m_Vbo = m.m_Ibo = 0;
        m.m_UploadedVersion = 0;
        m.m_GpuGeneration = gpu::Generation();
    }
    if (m.m_Vao && m.m_UploadedVersion == m.m_Version) return m.m_Vao;
    if (!m.m_Vao) {
        glGenVertexArrays(1, &m.m_Vao);
        glGenBuffers(1, &m.m_Vbo);
        glGenBuffers(1, &m.m_Ibo);
    }
    // Positions as floats, normals packed in 10 bits a component, colours
    // as four bytes, uvs only when the mesh has them (the attribute reads
    // zero otherwise), 16-bit indices for meshes under 65536 vertices: 20
    // bytes a vertex instead of 48 for most meshes. A software renderer
    // keeps this copy in main memory, so it counts twice.
    size_t n = m.positions.size();
    bool hasUv = m.uv.size() == n;
    // The blocks lie one after another in a single buffer. With 100 vertices and uvs, normals
    // start at byte 1200, colours at 1600 and uvs at 2000, for 2800 bytes in all.
    size_t posBytes = n * sizeof(Vector3), nrmBytes = n * 4, colBytes = n * 4, uvBytes = hasUv ? n * sizeof(Vector2) : 0;
    glBindVertexArray(m.m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(posBytes + nrmBytes + colBytes + uvBytes), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(posBytes), m.positions.data());
    {
        std::vector<uint32_t> packed(n);
        // Turns -1..1 into a signed 10-bit number: 1 becomes 511 (0x1ff) and -1 becomes -511,
        // masked to 0x201. The clamp keeps an overlong normal from wrapping to the opposite sign,
        // and the mask keeps sign bits out of the neighbouring components.
        auto q = [](float v) { return uint32_t(int32_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f)) & 0x3ff); };
        for (size_t i = 0; i < n; ++i) {
            const Vector3& v = m.normals[i];
            packed[i] = q(v.x) | (q(v.y) << 10) | (q(v.z) << 20);
        }
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(posBytes), GLsizeiptr(nrmBytes), packed.data());
    }
    glEnableVertexAttribArray(glr::ATTR_POSITION);
    glVertexAttribPointer(glr::ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(glr::ATTR_NORMAL);
    glVertexAttribPointer(glr::ATTR_NORMAL, 4, GL_INT_2_10_10_10_REV, GL_TRUE, 0, reinterpret_cast<void*>(posBytes));
    posBytes += nrmBytes; // what follows starts after the normals
    {
        // Missing colours are white.
        std::vector<uint8_t> rgba(colBytes, 255);
        if (m.colors.size() == n)
            for (size_t i = 0; i < n; ++i) {
                const Color& c = m.colors[i];
                rgba[i * 4 + 0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
                rgba[i * 4 + 1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
                rgba[i * 4 + 2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
                rgba[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
            }
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(posBytes), GLsizeiptr(colBytes), rgba.data());
    }
    glEnableVertexAttribArray(glr::ATTR_COLOR);
    glVertexAttribPointer(glr::ATTR_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, reinterpret_cast<void*>(posBytes));
    if (hasUv) {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(posBytes + colBytes), GLsizeiptr(uvBytes), m.uv.data());
        glEnableVertexAttribArray(glr::ATTR_UV);
        glVertexAttribPointer(glr::ATTR_UV, 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(posBytes + colBytes));
    } else {
        // The vertex array is reused between uploads, so a mesh that has lost its uvs would
        // otherwise keep reading at the old offset.
        glDisableVertexAttribArray(glr::ATTR_UV);
    }
    // Must happen while the vertex array is bound: it records this binding, which is why DrawItems
    // binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.m_Ibo);
    // Indices past the vertex count would read outside the buffer: clamp.
    bool bad = false;
    for (uint32_t i : m.indices) bad |= i >= n;
    if (bad) {
        Log::Error("Mesh '{0}': indices beyond its {1} vertices were clamped", m.AssetPath(), n);
        // Changes the mesh's own index list, not just the uploaded copy: with 8 vertices, index 12
        // becomes 7. Empty meshes returned earlier, so n - 1 cannot wrap.
        for (uint32_t& i : m.indices) i = i < n ? i : uint32_t(n - 1);
    }
    // The highest index of 65536 vertices is 65535, which still fits in 16 bits.
    m.m_ShortIndices = n <= 65536;
    if (m.m_ShortIndices) {
        std::vector<uint16_t> shorts(m.indices.begin(), m.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shorts.size() * 2), shorts.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    m.m_UploadedVersion = m.m_Version;
    m.m_IndexCount = uint32_t(m.indices.size());
    if (m.m_ReleaseAfterUpload) {
        // Swapping with an empty temporary gives the memory back, which clear() need not do. From
        // here on the mesh cannot be uploaded again and is usable only while this context lives.
        std::vector<Vector3>().swap(m.positions);
        std::vector<Vector3>().swap(m.normals);
        std::vector<Color>().swap(m.colors);
        std::vector<Vector2>().swap(m.uv);
        std::vector<uint32_t>().swap(m.indices);
        m.m_Released = true;
    }
    return m.m_Vao;
}

// Does not prepare the target, so PrepareTarget must have run for it in the current context. GL
// delivers the bottom row first; the flip at the end puts the top row first. Only the read binding
// is changed, and it is restored.
void GpuResources::ReadTarget(const RenderTexture& t, std::vector<uint8_t>& rgba) {
    rgba.assign(size_t(t.m_Width) * t.m_Height * 4, 0);
    GLint prev = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.m_GpuFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.m_Width, t.m_Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(prev));
    FlipRowsInPlace(rgba, t.m_Width, t.m_Height);
}

} // namespace engine
