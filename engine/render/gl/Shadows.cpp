// A directional shadow map around the camera's near view, for quality
// levels with shadows. Only mesh renderers that cast shadows are drawn
// into it; everything lit by the standard shaders receives.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SceneQuery.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GLPipeline.h"
#include "engine/render/gl/Gpu.h"

namespace engine::glr {

namespace {
constexpr float SHADOW_RADIUS = 140.0f;  // metres around the near view
constexpr float SHADOW_DEPTH = 2000.0f;  // casters this far towards the sun still count
constexpr float SHADOW_STRENGTH = 0.65f;
} // namespace

// Creates or resizes the square depth texture and its framebuffer. When the size is unchanged it
// returns at once and touches no GL state; otherwise it leaves the shadow framebuffer bound.
bool GLPipeline::EnsureShadowTarget(int size) {
    if (m_ShadowTexture && m_ShadowSize == size) return true;
    if (!m_ShadowTexture) glGenTextures(1, &m_ShadowTexture);
    glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a shadow sampler return the result of comparing a reference depth with the stored one,
    // rather than the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!m_ShadowFramebuffer) glGenFramebuffers(1, &m_ShadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFramebuffer);
    m_BoundFramebuffer = m_ShadowFramebuffer;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_ShadowTexture, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are both switched off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    m_ShadowSize = size;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: shadow map {0}x{0} unavailable; drawing without shadows", size);
        return false;
    }
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys both the scissor and the depth mask, so both are opened first; m_DepthWrite
    // keeps the cached state in step with the direct call.
    glDepthMask(GL_TRUE);
    m_DepthWrite = 1;
    glClear(GL_DEPTH_BUFFER_BIT); // cleared to "nothing in the way"
    return true;
}

// Draws the casters from the main light's direction and leaves the matrix and parameters for
// receivers in m_Cam.
void GLPipeline::RenderShadowMap(Camera& camera) {
    // Zero strength first, so each early return below means no shadows instead of the previous
    // camera's values.
    m_Cam.shadowParams = Vector4(0);
    const QualityLevel& q = QualitySettings::Current();
    Light* light = Light::Main();
    bool wanted = q.shadows && q.shadowMapSize > 0 && light && light->shadows;
    // A depth texture stays bound on its unit either way, so shadow samplers are valid.
    bool ready = EnsureShadowTarget(wanted ? q.shadowMapSize : 4);
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
    glActiveTexture(GL_TEXTURE0);
    if (!wanted || !ready) return;

    const Transform* ct = camera.GetTransform();
    // A short view gets a smaller, sharper map: a far plane of 100 gives radius 50 and a centre 30
    // ahead of the camera.
    float radius = std::min(SHADOW_RADIUS, camera.farClipPlane * 0.5f);
    Vector3 center = ct->Position() + ct->Forward() * (radius * 0.6f);
    Vector3 dir = glm::normalize(light->Direction());
    // The conjugate of a unit quaternion is its inverse, so this turns world space into light
    // space.
    Matrix4 rot = glm::mat4_cast(glm::conjugate(LookRotation(dir)));
    // Snap the centre to whole texels so the shadows do not shimmer as the camera moves.
    Vector3 c = Vector3(rot * Vector4(center, 1.0f));
    // World size of one texel: radius 140 on a 2048 map gives 280 / 2048, about 0.137, so a centre
    // x of 10 snaps down to about 9.98.
    float texel = 2.0f * radius / float(m_ShadowSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Rotates first, then moves the snapped centre to the origin; the snapping holds only because
    // c is already in light space.
    Matrix4 view = glm::translate(Matrix4(1.0f), -c) * rot;
    Matrix4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, -SHADOW_DEPTH, SHADOW_DEPTH);
    Matrix4 lightViewProj = proj * view;
    Vector4 planes[6];
    ExtractPlanes(lightViewProj, planes);

    Program* p = GetProgram(*m_DepthMaterial->GetShader(), 0);
    if (!p) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFramebuffer);
    m_BoundFramebuffer = m_ShadowFramebuffer;
    glViewport(0, 0, m_ShadowSize, m_ShadowSize);
    glDisable(GL_SCISSOR_TEST);
    SetDepth(true, true);
    glClear(GL_DEPTH_BUFFER_BIT);
    SetBlend(BlendMode::Opaque);
    SetCull(false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, so surfaces do not
    // shadow themselves.
    glPolygonOffset(2.0f, 4.0f);
    UseProgram(p);
    // The program now holds the light's matrices, so a later camera draw must not take its own as
    // still set.
    p->stamp = 0;
    SetMat4(p->view, view);
    SetMat4(p->proj, proj);
    render_detail::CollectComponents(m_Renderers);
    for (MeshRenderer* r : m_Renderers) {
        if (!r->castShadows || !r->mesh || r->materials.empty() || !camera.DrawsLayer(r->GetObject()->Layer())) continue;
        Material* m0 = r->materials[0].get();
        // The first material alone decides whether the mesh casts; blended ones do not.
        if (!m0 || m0->GetBlendMode() != BlendMode::Opaque) continue;
        GLuint vao = GpuResources::PrepareMesh(*r->mesh);
        if (!vao) continue;
        const Matrix4& model = r->GetTransform()->LocalToWorldMatrix();
        Bounds wb = r->mesh->GetBounds().Transformed(model);
        bool inside = true;
        for (int i = 0; i < 6 && inside; ++i) {
            Vector3 n(planes[i]);
            // Projects the box onto the plane normal: with normal (1, 0, 0) and extents x of 2, it
            // is rejected once its centre lies more than 2 units outside.
            inside = glm::dot(n, wb.center) + planes[i].w >= -glm::dot(glm::abs(n), wb.extents);
        }
        if (!inside) continue;
        SetMat4(p->model, model);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, GLsizei(r->mesh->IndexCount()),
                       r->mesh->GpuIndexSize() == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
        ++m_Stats->drawCalls;
        m_Stats->triangles += int(r->mesh->IndexCount() / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Scales by half, then shifts by half, taking clip space -1..1 to the 0..1 used for texture
    // coordinates and depth.
    const Matrix4 toTexture = glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    m_Cam.shadowMatrix = toTexture * lightViewProj;
    // Set last, once the map is drawn. After the strength come 0.3 world units as a share of the
    // 4000-unit depth range, 0.000075, and 0.7 of a texel in texture coordinates, about 0.00034 on
    // a 2048 map.
    m_Cam.shadowParams = Vector4(SHADOW_STRENGTH, 0.3f / (2.0f * SHADOW_DEPTH), 0.7f / float(m_ShadowSize), 0);
}

} // namespace engine::glr
