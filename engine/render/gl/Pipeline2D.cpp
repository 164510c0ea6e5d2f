// 2D lists (overlay, camera UI, world UI), particle billboards and
// full-screen passes.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLPipeline.h"
#include "engine/render/gl/Gpu.h"

namespace engine::glr {

namespace {
const std::string MAIN_TEX = "_MainTex";

// Gives the source texture the unit this program keeps for _MainTex, or does nothing when the
// shader has no such uniform. A zero `tex` falls back to white. The program must already be in
// use, since glUniform1i writes to the current one.
void BindMainTexture(Program& p, GLuint tex) {
    GLint loc = p.Location(MAIN_TEX);
    if (loc < 0) return;
    GLint unit = p.UnitFor(MAIN_TEX);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : WhiteTexture());
    glUniform1i(loc, unit);
    glActiveTexture(GL_TEXTURE0);
}
} // namespace

// Uploads the whole list once, then issues one indexed draw per command. The UI material's program
// gets its own matrices here, so the caller only has to bind the target and pass the same
// `viewport`, which the clip boxes are computed from.
void GLPipeline::DrawList(const DrawList2D& list, const Matrix4& model, const Matrix4& view, const Matrix4& proj,
                          const Vector4& viewport, bool worldSpace) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    Program* p = GetProgram(*m_UiMaterial->GetShader(), 0);
    if (!p) return;
    UseProgram(p);
    SetMat4(p->model, model);
    SetMat4(p->view, view);
    SetMat4(p->proj, proj);
    p->stamp = 0; // view/proj differ from the camera's: set them again next time
    SetBlend(BlendMode::Alpha);
    // World-space lists are tested against scene depth so that geometry in front hides them;
    // neither kind writes depth, so later commands of a list can draw over earlier ones.
    SetDepth(worldSpace, false);
    SetCull(false);
    // The element buffer binding belongs to the vertex array, so m_UiVao has to be bound before
    // the index upload below reaches the right buffer.
    glBindVertexArray(m_UiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_UiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UIVertex)), list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * 4), list.indices.data(), GL_STREAM_DRAW);
    Matrix4 mvp = proj * view * model;
    for (const DrawCommand2D& c : list.commands) {
        // Skips empty commands and ranges running past the index data. With 6 indices, firstIndex
        // 6 and indexCount 6 give 12 > 6, so that command is dropped.
        if (c.indexCount == 0 || size_t(c.firstIndex) + c.indexCount > list.indices.size()) continue;
        if (c.hasClip) {
            // Screen box of the clip rectangle's corners.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the left or right edge and bit 1 the y edge; clipRect holds x,
                // y, width, height.
                Vector4 q(c.clipRect.x + ((k & 1) ? c.clipRect.z : 0), c.clipRect.y + ((k & 2) ? c.clipRect.w : 0), 0, 1);
                Vector4 h = mvp * q;
                // A corner with w near zero cannot be divided. If that drops all four, the box
                // stays inverted and the test after the loop skips the command.
                if (std::fabs(h.w) < 1e-6f) continue;
                // Maps -1..1 to viewport pixels: in a viewport 800 wide starting at 0, 0.5 becomes
                // 0.75 * 800 = 600. For a rotated canvas the scissor is the upright box around the
                // corners, so it is larger than the clip rectangle itself.
                float sx = viewport.x + (h.x / h.w * 0.5f + 0.5f) * viewport.z;
                float sy = viewport.y + (h.y / h.w * 0.5f + 0.5f) * viewport.w;
                x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
            }
            if (x1 <= x0 || y1 <= y0) continue;
            glEnable(GL_SCISSOR_TEST);
            // The size is measured from the floored origin so the far edge keeps its partly
            // covered pixel: x0 = 10.4 and x1 = 20.2 give origin 10 and width 11, pixels 10 to 20.
            glScissor(GLint(std::floor(x0)), GLint(std::floor(y0)), GLsizei(std::ceil(x1 - std::floor(x0))),
                      GLsizei(std::ceil(y1 - std::floor(y0))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        BindMainTexture(*p, c.texture ? GpuResources::PrepareTexture(*c.texture) : 0);
        // With an element buffer bound, the last argument is a byte offset: firstIndex 6 starts at
        // byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(c.firstIndex) * 4));
        ++m_Stats->drawCalls;
        ++m_Stats->uiDrawCalls;
        m_Stats->triangles += int(c.indexCount / 3);
    }
    // Scissoring also limits glClear, so it must not stay on after the last clipped command.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GLPipeline::DrawOverlay(const std::vector<OverlaySubmission>& lists, int w, int h) {
    if (lists.empty()) return;
    Vector4 vp(0, 0, float(w), float(h));
    BindTarget(nullptr, vp);
    // Puts (0, 0) at the bottom left with y up, in pixels, so clip rectangles pass through
    // DrawList and come back as the same pixel positions.
    Matrix4 proj = glm::orthoLH_NO(0.0f, float(w), 0.0f, float(h), -1000.0f, 1000.0f);
    // Every overlay canvas is in screen pixels: one upload, and one draw
    // per run of a texture and clip across them all.
    m_Batch.Clear();
    for (const OverlaySubmission& o : lists) m_Batch.AppendList(*o.list);
    DrawList(m_Batch, Matrix4(1.0f), Matrix4(1.0f), proj, vp, false);
}

// Culls, caps, sorts and expands each batch into camera-facing quads on the CPU, then draws it
// with one call. Relies on m_Cam and m_Planes already describing this camera.
void GLPipeline::DrawParticles(Camera& camera, const std::vector<ParticleBatch>& batches) {
    const Matrix4& v = m_Cam.view;
    // The rows of the view rotation are the camera's axes in world space; glm indexes by column
    // first, hence v[0][0], v[1][0], v[2][0] for right.
    Vector3 right(v[0][0], v[1][0], v[2][0]), up(v[0][1], v[1][1], v[2][1]), fwd(v[0][2], v[1][2], v[2][2]);
    // Overdraw is bounded: a particle covers at most a share of the view's
    // height (smoke right at the camera would repaint the screen many times
    // over), particles off screen are skipped, and the level caps how many
    // are drawn in a frame.
    const QualityLevel& q = QualitySettings::Current();
    // The visible height at depth d is 2 * tan(fov / 2) * d. With a share of 0.5 and a 90 degree
    // field of view this is 1.0, so a particle at depth 10 is at most 10 units of the 20 visible.
    float sizePerDepth = camera.orthographic ? 0.0f
                                             : q.particleMaxScreenSize * 2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float orthoMax = camera.orthographic ? q.particleMaxScreenSize * 2.0f * camera.orthographicSize : 0.0f;
    int budget = std::max(0, q.particleBudget);
    // The budget is shared by the batches of this call in their given order, so earlier ones use
    // it up first.
    for (const ParticleBatch& b : batches) {
        if (budget <= 0) break;
        if (!camera.DrawsLayer(b.layer) || !b.material || !b.material->GetShader()) continue;
        Program* p = GetProgram(*b.material->GetShader(), 0);
        if (!p) continue;
        m_ParticleOrder.clear();
        for (size_t i = 0; i < b.count; ++i) {
            const ParticleInstance& pi = b.particles[i];
            float depth = glm::dot(pi.position - m_Cam.cameraPos, fwd);
            // Drops particles at or behind the camera plane, which also keeps the depth-based size
            // cap above zero.
            if (depth <= 0) continue;
            float radius = pi.size * 0.75f; // covers the rotated quad
            bool inside = true;
            for (int k = 0; k < 4 && inside; ++k) // the side planes
                inside = glm::dot(Vector3(m_Planes[k]), pi.position) + m_Planes[k].w >= -radius;
            if (inside) m_ParticleOrder.push_back({depth, uint32_t(i)});
        }
        if (m_ParticleOrder.size() > size_t(budget)) {
            // Keep the nearest: they are the ones a player sees.
            std::nth_element(m_ParticleOrder.begin(), m_ParticleOrder.begin() + budget, m_ParticleOrder.end(),
                             [](auto& a, auto& c) { return a.first < c.first; });
            m_ParticleOrder.resize(size_t(budget));
        }
        budget -= int(m_ParticleOrder.size());
        m_Stats->particles += int(m_ParticleOrder.size());
        if (m_ParticleOrder.empty()) continue;
        // Alpha blending depends on order, so the farthest particles go first; nth_element above
        // leaves the kept ones unsorted.
        if (b.material->GetBlendMode() == BlendMode::Alpha)
            std::sort(m_ParticleOrder.begin(), m_ParticleOrder.end(), [](auto& a, auto& c) { return a.first > c.first; });
        m_ParticleVerts.clear();
        m_ParticleIndices.clear();
        for (const auto& [depth, i] : m_ParticleOrder) {
            const ParticleInstance& pi = b.particles[i];
            float size = camera.orthographic ? std::min(pi.size, orthoMax) : std::min(pi.size, depth * sizePerDepth);
            float s = size * 0.5f, c = std::cos(pi.rotation), sn = std::sin(pi.rotation);
            // Turns the camera axes by the particle's rotation within the billboard plane and
            // scales them to half the quad's size.
            Vector3 r = (right * c + up * sn) * s, u = (up * c - right * sn) * s;
            uint32_t base = uint32_t(m_ParticleVerts.size());
            m_ParticleVerts.push_back({pi.position - r - u, pi.color, {0, 0}});
            m_ParticleVerts.push_back({pi.position - r + u, pi.color, {0, 1}});
            m_ParticleVerts.push_back({pi.position + r + u, pi.color, {1, 1}});
            m_ParticleVerts.push_back({pi.position + r - u, pi.color, {1, 0}});
            // Two triangles per quad: the second particle has base 4 and adds 4, 5, 6 and 4, 6, 7.
            m_ParticleIndices.insert(m_ParticleIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        UseProgram(p);
        ApplyCameraUniforms(*p);
        ApplyMaterial(*p, *b.material);
        // The corners are already in world space, so the model matrix is identity.
        SetMat4(p->model, Matrix4(1.0f));
        SetBlend(b.material->GetBlendMode() == BlendMode::Opaque ? BlendMode::Alpha : b.material->GetBlendMode());
        // Tested but not written, so scenery hides particles while overlapping quads do not cut
        // each other out.
        SetDepth(true, false);
        SetCull(false);
        glBindVertexArray(m_UiVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_UiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_ParticleVerts.size() * sizeof(UIVertex)), m_ParticleVerts.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_ParticleIndices.size() * 4), m_ParticleIndices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(m_ParticleIndices.size()), GL_UNSIGNED_INT, nullptr);
        ++m_Stats->drawCalls;
        m_Stats->triangles += int(m_ParticleIndices.size() / 3);
        glBindVertexArray(0);
    }
}

// Draws `src` over the destination with one pass of the material, or with all of them in order
// when `pass` is negative. Without a material the built-in blit material is used; a null `src`
// samples as white and a null `dst` is the screen.
void GLPipeline::Blit(RenderTexture* src, RenderTexture* dst, Material* material, int pass, const Vector4* viewport) {
    // Sampling a texture while drawing into it is undefined in GL.
    if (src && src == dst) {
        Log::Error("Graphics.Blit: source and destination are the same texture");
        return;
    }
    Material* mat = material ? material : m_BlitMaterial.get();
    const auto& shader = mat->GetShader();
    if (!shader || shader->PassCount() == 0) {
        Log::Error("Graphics.Blit: material '{0}' has no usable shader", mat->ShaderName());
        return;
    }
    Vector4 vp = viewport ? *viewport
                          : Vector4(0, 0, float(dst ? dst->Width() : Screen::Width()), float(dst ? dst->Height() : Screen::Height()));
    BindTarget(dst, vp);
    GLuint srcTex = src ? GpuResources::PrepareTexture(*src) : 0;
    // The half-open range of passes: with three passes, -1 gives 0 to 3 and 1 gives 1 to 2.
    size_t first = pass < 0 ? 0 : size_t(pass), last = pass < 0 ? shader->PassCount() : size_t(pass) + 1;
    if (first >= shader->PassCount()) {
        Log::Error("Graphics.Blit: shader '{0}' has no pass {1}", shader->Name(), pass);
        return;
    }
    for (size_t i = first; i < last; ++i) {
        Program* p = GetProgram(*shader, i);
        if (!p) return;
        UseProgram(p);
        ApplyMaterial(*p, *mat);
        // Has to follow ApplyMaterial, which sets _MainTex from the material or to white; the blit
        // source must win. Each pass samples `src`, not the result of the pass before.
        BindMainTexture(*p, srcTex);
        // One texel's size, then the size in texels: 256x128 gives (1/256, 1/128, 256, 128).
        if (src) SetVec4(p->texelSize, Vector4(1.0f / src->Width(), 1.0f / src->Height(), src->Width(), src->Height()));
        SetBlend(BlendMode::Opaque);
        SetDepth(false, false);
        SetCull(false);
        DrawFullscreen();
    }
}

bool GLPipeline::ReadScreen(std::vector<uint8_t>& rgba, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    rgba.assign(size_t(w) * h * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The framebuffer was bound directly, so the cached binding has to be updated with it.
    m_BoundFramebuffer = 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("Renderer: reading the screen failed");
        return false;
    }
    // GL returns the bottom row first; flipping puts the top row first.
    FlipRowsInPlace(rgba, w, h);
    // Alpha left on the screen by blending has no meaning in a capture, so every fourth byte is
    // made opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

} // namespace engine::glr
