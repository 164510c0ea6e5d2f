// The scene pass: clearing, sky, opaque and transparent geometry, terrain
// tiles, world UI and particles for one camera.
#include "engine/render/gl/GLPipeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTuning.h"
#include "engine/render/SceneQuery.h"
#include "engine/render/Shader.h"
#include "engine/render/TerrainCache.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Gpu.h"

namespace engine {

// Draws one camera's view of the scene; Create gives null when Init fails. Between BeginFrame and
// EndFrame, DrawCamera renders the shadow map, binds the target, fills m_Cam under a new stamp and
// clears. CollectScene then turns visible meshes and terrain tiles into m_Items, which are sorted
// and handed to DrawItems. The state helpers skip GL calls that would change nothing, so state
// altered behind their back must be forgotten, as BeginFrame does. ApplyCameraUniforms uses the
// stamp in the same way, once per program and camera.
std::unique_ptr<Pipeline> Pipeline::Create() {
    auto p = std::make_unique<glr::GLPipeline>();
    if (!p->Init()) return nullptr;
    return p;
}

namespace glr {

// Frustum planes (inward normals) from a view-projection matrix.
void ExtractPlanes(const Matrix4& m, Vector4 planes[6]) {
    // glm indexes m[column][row], so r0 to r3 are the matrix's rows, which give clip x, y, z and w
    // of a point. A point is inside when -w <= x <= w, and likewise for y and z; r3 + r0 and r3 -
    // r0 are the two halves of that test for x. An identity matrix gives plane 0 as (1, 0, 0, 1),
    // meaning x >= -1.
    Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // Dividing w along with the normal leaves the plane where it was and makes dot(n, p) + w a
    // true distance.
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(Vector3(planes[i]));
}

namespace {
Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vector4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Rejects a box only when it lies wholly behind one plane, so a box just past a frustum corner can
// still pass; that costs a draw but loses nothing visible. r is the box's half-size along the
// normal. For the plane x >= -1 and an extent of 2, a centre at x = -4 gives -3 < -2 and is
// rejected, while x = -2.5 gives -1.5 and stays.
bool BoxVisible(const Vector4 planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        Vector3 n(planes[i]);
        float r = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + planes[i].w < -r) return false;
    }
    return true;
}

// Zero for a point inside the box, because negative differences are raised to 0 on each axis. At x
// = 10, with the box centred on 0 and an extent of 4, the distance along x is 6.
float DistanceToBox(const Vector3& p, const Bounds& b) {
    Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0));
    return glm::length(d);
}
} // namespace

bool GLPipeline::Init() {
    DetectContext();
    // Begins a new generation if the GPU was unavailable, so assets forget names from an earlier
    // context at their next Prepare call.
    gpu::SetAvailable(true);
    // Full-screen quad: position xy in -1..1, uv 0..1.
    const float quad[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, -1, 0, 0, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
    glGenVertexArrays(1, &m_QuadVao);
    glGenBuffers(1, &m_QuadVbo);
    glBindVertexArray(m_QuadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_QuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(ATTR_POSITION);
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(ATTR_UV);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12));
    // The quad has no colour array, so shaders drawing it read this constant white. The value
    // belongs to the context, not to the vertex array.
    glVertexAttrib4f(ATTR_COLOR, 1, 1, 1, 1);
    // Streaming buffers for 2D lists and particles (UIVertex layout).
    glGenVertexArrays(1, &m_UiVao);
    glGenBuffers(1, &m_UiVbo);
    glGenBuffers(1, &m_UiIbo);
    glBindVertexArray(m_UiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_UiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_UiIbo);
    glEnableVertexAttribArray(ATTR_POSITION);
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(ATTR_COLOR);
    glVertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glEnableVertexAttribArray(ATTR_UV);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glBindVertexArray(0);

    m_TerrainMaterial = std::make_shared<Material>("Terrain");
    m_UiMaterial = std::make_shared<Material>("UI/Default");
    m_SkyMaterial = std::make_shared<Material>("Skybox/Procedural");
    m_BlitMaterial = std::make_shared<Material>("Hidden/Blit");
    m_DepthMaterial = std::make_shared<Material>("Hidden/ShadowDepth");
    m_VertexLitMaterial = std::make_shared<Material>("Hidden/VertexLit");
    m_VertexLitFacetsMaterial = std::make_shared<Material>("Hidden/VertexLitFacets");
    m_Standard = Shader::Find("Standard").get();
    m_StandardFlat = Shader::Find("Standard/Flat").get();
    m_Terrain = Shader::Find("Terrain").get();
    // Fetching the programs here makes a broken built-in shader fail Init rather than surface in
    // the middle of a frame.
    for (auto* m : {&m_TerrainMaterial, &m_UiMaterial, &m_SkyMaterial, &m_BlitMaterial, &m_DepthMaterial,
                    &m_VertexLitMaterial, &m_VertexLitFacetsMaterial}) {
        const auto& s = (*m)->GetShader();
        if (!s || !GetProgram(*s, 0)) {
            Log::Error("Renderer: built-in shader '{0}' is unusable", (*m)->ShaderName());
            return false;
        }
    }
    glFrontFace(GL_CW); // left-handed: clockwise triangles face the viewer
    glCullFace(GL_BACK);
    if (glGetError() != GL_NO_ERROR) Log::Warning("Renderer: GL reported an error during set-up");
    return true;
}

// Deletes directly instead of through the queue, so the context must still be current.
GLPipeline::~GLPipeline() {
    glDeleteVertexArrays(1, &m_QuadVao);
    glDeleteBuffers(1, &m_QuadVbo);
    glDeleteVertexArrays(1, &m_UiVao);
    glDeleteBuffers(1, &m_UiVbo);
    glDeleteBuffers(1, &m_UiIbo);
    if (m_ShadowFramebuffer) glDeleteFramebuffers(1, &m_ShadowFramebuffer);
    if (m_ShadowTexture) glDeleteTextures(1, &m_ShadowTexture);
    ReleasePrograms();
    ReleaseSharedTextures();
    // Programs of registered shaders are gone with the context's use.
}

// The values -1 and 0xffffffff match no real state, so the first setter call of a frame reaches GL
// whatever other code did in between. stats is kept by pointer and must live until EndFrame.
void GLPipeline::BeginFrame(RenderStats& stats) {
    m_Stats = &stats;
    m_Program = nullptr;
    m_Blend = m_DepthTest = m_DepthWrite = m_Cull = -1;
    m_BoundFramebuffer = 0xffffffffu;
    glDisable(GL_SCISSOR_TEST);
}

void GLPipeline::EndFrame() {
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_BoundFramebuffer = 0;
    m_Stats = &m_Dummy;
}

void GLPipeline::UseProgram(Program* p) {
    if (p == m_Program) return;
    m_Program = p;
    glUseProgram(p ? p->id : 0);
}

void GLPipeline::SetBlend(BlendMode mode) {
    if (m_Blend == int(mode)) return;
    m_Blend = int(mode);
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage in the target: 0.5 drawn over 0
    // leaves 0.5, and 0.5 again leaves 0.75. The additive case leaves the target's alpha
    // unchanged.
    if (mode == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

// Test and write are cached apart, though GL writes no depth while the test is off, whatever the
// mask says. LEQUAL lets a fragment at exactly the stored depth pass, which the sky at the far
// plane needs against a cleared buffer.
void GLPipeline::SetDepth(bool test, bool write) {
    if (m_DepthTest != int(test)) {
        m_DepthTest = test;
        if (test) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    if (m_DepthWrite != int(write)) {
        m_DepthWrite = write;
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void GLPipeline::SetCull(bool cull) {
    if (m_Cull == int(cull)) return;
    m_Cull = cull;
    if (cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
}

void GLPipeline::BindTarget(RenderTexture* target, const Vector4& vp) {
    GLuint fb = 0;
    // PrepareTarget may rebuild the framebuffer but restores the previous binding, so
    // m_BoundFramebuffer still holds for the comparison below.
    if (target && GpuResources::PrepareTarget(*target)) fb = target->GpuFramebuffer();
    if (fb != m_BoundFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        m_BoundFramebuffer = fb;
    }
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
    m_Viewport = vp;
}

// Uniform values are stored in the program, so one upload serves all its draws for this camera. p
// must be the program in use. Changing m_Cam without a new stamp would leave programs already
// stamped with the old values.
void GLPipeline::ApplyCameraUniforms(Program& p) {
    if (p.stamp == m_Cam.stamp) return;
    p.stamp = m_Cam.stamp;
    SetMat4(p.view, m_Cam.view);
    SetMat4(p.proj, m_Cam.proj);
    SetVec3(p.cameraPos, m_Cam.cameraPos);
    SetVec3(p.lightDir, m_Cam.lightDir);
    SetVec3(p.lightColor, m_Cam.lightColor);
    SetVec3(p.ambient, m_Cam.ambient);
    SetVec4(p.fogColor, m_Cam.fogColor);
    SetVec4(p.fogParams, m_Cam.fogParams);
    SetMat4(p.shadowMatrix, m_Cam.shadowMatrix);
    SetVec4(p.shadowParams, m_Cam.shadowParams);
    if (p.shadowMap >= 0) glUniform1i(p.shadowMap, SHADOW_UNIT);
    if (p.drawFade >= 0) glUniform2f(p.drawFade, m_Cam.drawFade.x, m_Cam.drawFade.y);
}

void GLPipeline::DrawCamera(Camera& camera, RenderTexture* target, const Vector4& viewport,
                            const FrameSubmissions& subs, bool withCameraUI) {
    // Comes before BindTarget because it draws into its own framebuffer. It also supplies the
    // shadow fields of m_Cam, which are not filled below and must be ready before the first
    // ApplyCameraUniforms under the new stamp.
    RenderShadowMap(camera);
    BindTarget(target, viewport);
    // Camera uniforms.
    m_Cam.stamp = m_NextStamp++;
    m_Cam.view = camera.WorldToCameraMatrix();
    m_Cam.proj = camera.ProjectionMatrix();
    m_Cam.cameraPos = camera.GetTransform()->Position();
    Light* light = Light::Main();
    m_Cam.lightDir = RenderSettings::SunDirection();
    m_Cam.lightColor = light ? Rgb(light->color) * light->intensity : Vector3(0.0f);
    if (!light) m_Cam.lightColor = Rgb(RenderSettings::sunColor) * 0.9f;
    m_Cam.ambient = Rgb(RenderSettings::ambientLight);
    m_Cam.fogColor = Rgba(RenderSettings::fogColor);
    m_Cam.fogParams = RenderSettings::fog ? Vector4(float(int(RenderSettings::fogMode)), RenderSettings::fogDensity,
                                                    RenderSettings::fogStartDistance, RenderSettings::fogEndDistance)
                                          : Vector4(0);
    m_DrawDistance = RenderTuning::Get().distanceCulling
                         ? std::min(camera.farClipPlane, QualitySettings::Current().drawDistance)
                         : camera.farClipPlane;
    // Where the level's reach is shorter than the camera's, the world fades
    // out before it ends (into the fog, or the horizon colour without fog).
    m_Cam.drawFade = Vector2(0);
    // With a far plane of 1000 and a level reach of 400, the fade runs from 240 to 400. The 0.999
    // margin leaves it off when the two distances are practically equal.
    if (m_DrawDistance < camera.farClipPlane * 0.999f) {
        m_Cam.drawFade = Vector2(m_DrawDistance * 0.6f, m_DrawDistance);
        if (!RenderSettings::fog) m_Cam.fogColor = Rgba(RenderSettings::skyHorizonColor);
    }
    // Scenery cull distances are set for the "High" level's reach.
    m_SceneryScale = RenderTuning::Get().distanceCulling
                         ? std::clamp(QualitySettings::Current().drawDistance / QualitySettings::Level(2).drawDistance,
                                      0.6f, 1.5f)
                         : 1e6f;

    // Clear only the camera's rectangle. The sky is drawn after the opaque
    // geometry, at the far plane behind the depth test, so it only shades
    // the pixels nothing else covers.
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport, so only the scissor protects the rest of the target. It does
    // obey the depth and colour write masks, which is why both are opened before the clear.
    glScissor(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.z), GLsizei(viewport.w));
    SetDepth(true, true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bool skyAfterOpaque = false;
    switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, camera.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Skybox:
        // The colour is left uncleared here, since the sky later fills the pixels that opaque
        // geometry leaves open.
        if (RenderTuning::Get().skyAfterOpaque && SkyReady()) {
            glClear(GL_DEPTH_BUFFER_BIT);
            skyAfterOpaque = true;
        } else if (SkyReady()) {
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera);
        } else {
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    Matrix4 viewProj = m_Cam.proj * m_Cam.view;
    CollectScene(camera, viewProj);
    // Opaque nearest first, so the depth test rejects what lies behind
    // before it is shaded (a software rasteriser pays for every covered
    // pixel); then blended back to front.
    auto split = std::partition(m_Items.begin(), m_Items.end(), [](const DrawItem& d) { return d.queue < 2500; });
    bool frontToBack = RenderTuning::Get().opaqueFrontToBack;
    // The queue outranks everything. With frontToBack on, material and mesh only settle equal
    // distances; with it off, equal materials end up side by side, which saves DrawItems state
    // changes.
    std::sort(m_Items.begin(), split, [frontToBack](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (frontToBack && a.distance != b.distance) return a.distance < b.distance;
        if (a.material != b.material) return a.material->SortId() < b.material->SortId();
        return a.mesh < b.mesh;
    });
    // Blending mixes with what is already in the target, so within a queue the farther item must
    // be drawn first.
    std::sort(split, m_Items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
    size_t opaqueEnd = size_t(split - m_Items.begin());
    DrawItems(0, opaqueEnd);
    if (skyAfterOpaque) DrawSky(camera);
    DrawItems(opaqueEnd, m_Items.size());

    // World-space canvases on layers this camera sees.
    for (const WorldUISubmission& w : subs.worldUI)
        if (camera.DrawsLayer(w.layer)) DrawList(*w.list, w.model, m_Cam.view, m_Cam.proj, viewport, true);
    DrawParticles(camera, subs.particles);
    if (withCameraUI) DrawCameraUI(camera, target, viewport, subs);
}

void GLPipeline::DrawCameraUI(Camera& camera, RenderTexture* target, const Vector4& viewport,
                              const FrameSubmissions& subs) {
    bool any = false;
    for (const CameraUISubmission& c : subs.cameraUI) any |= c.camera == &camera;
    if (!any) return;
    BindTarget(target, viewport);
    // Canvases bound to this camera, in its pixel space; runs of them in the
    // same space go as one batch.
    Matrix4 pixelProj = glm::orthoLH_NO(0.0f, viewport.z, 0.0f, viewport.w, -1000.0f, 1000.0f);
    m_Batch.Clear();
    const Matrix4* model = nullptr;
    for (const CameraUISubmission& c : subs.cameraUI) {
        if (c.camera != &camera) continue;
        // Only neighbours are merged, which keeps the submission order: models A, A, B, A make
        // three draws. The comparison is by value, while model points into subs.
        if (model && c.model != *model) {
            DrawList(m_Batch, *model, Matrix4(1.0f), pixelProj, viewport, false);
            m_Batch.Clear();
        }
        model = &c.model;
        m_Batch.AppendList(*c.list);
    }
    if (model) DrawList(m_Batch, *model, Matrix4(1.0f), pixelProj, viewport, false);
}

Program* GLPipeline::ProgramFor(Material& mat) {
    Shader* shader = mat.GetShader().get();
    if (!shader) return nullptr;
    if (QualitySettings::Current().vertexLighting && !mat.HasProperty("_MainTex")) {
        bool facets = shader == m_StandardFlat || shader == m_Terrain ||
                      (shader == m_Standard && mat.GetFloat("_Flat") > 0.5f);
        if (facets || shader == m_Standard) {
            Material& lit = facets ? *m_VertexLitFacetsMaterial : *m_VertexLitMaterial;
            if (Program* p = GetProgram(*lit.GetShader(), 0)) return p;
        }
    }
    return GetProgram(*shader, 0);
}

void GLPipeline::CollectScene(Camera& camera, const Matrix4& viewProj) {
    m_Items.clear();
    ExtractPlanes(viewProj, m_Planes);
    render_detail::CollectComponents(m_Renderers);
    Vector3 eye = m_Cam.cameraPos;
    for (MeshRenderer* r : m_Renderers) {
        if (!r->mesh || r->materials.empty() || !camera.DrawsLayer(r->GetObject()->Layer())) continue;
        Mesh& mesh = *r->mesh;
        // Empty positions alone do not rule a mesh out, because PrepareMesh may have freed them
        // after the upload while the GPU copy is still drawable.
        if (mesh.positions.empty() && mesh.IsReadable()) continue;
        if (mesh.GetBounds().extents == Vector3(0) && mesh.positions.size() > 1) mesh.RecalculateBounds();
        Bounds wb = mesh.GetBounds().Transformed(r->GetTransform()->LocalToWorldMatrix());
        if (!BoxVisible(m_Planes, wb)) continue;
        float centreDist = glm::length(wb.center - eye), boxDist = DistanceToBox(eye, wb);
        // A cullDistance of 100 at the smallest scale, 0.6, becomes 60, and m_DrawDistance caps
        // the result. Zero or less means the renderer sets no limit of its own.
        float limit = r->cullDistance > 0 ? std::min(m_DrawDistance, r->cullDistance * m_SceneryScale) : m_DrawDistance;
        if (boxDist > limit) continue;
        ++m_Stats->objects;
        // Items hold addresses, so transforms, meshes and materials must stay in place until
        // DrawItems is done with them.
        const Matrix4* model = &r->GetTransform()->LocalToWorldMatrix();
        for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
            // Sub-meshes beyond the material list reuse its last entry: three sub-meshes with two
            // materials take 0, 1, 1. Empty lists were skipped above, so size() - 1 cannot wrap.
            Material* mat = r->materials[std::min(s, r->materials.size() - 1)].get();
            if (!mat) continue;
            Program* prog = ProgramFor(*mat);
            if (!prog) continue;
            // Opaque draws sort by their nearest point, blended ones by their centre.
            int queue = mat->GetRenderQueue();
            m_Items.push_back({&mesh, mat, prog, model, mesh.GetSubMesh(s), queue, queue < 2500 ? boxDist : centreDist});
        }
    }
    render_detail::CollectComponents(m_Terrains);
    // Times the viewport height, this is how many pixels one unit covers at distance 1: 60 degrees
    // gives 0.866, or about 935 pixels at a height of 1080. CollectTerrain uses a scale of its own
    // for orthographic cameras.
    float fovScale = camera.orthographic ? 0.0f : 1.0f / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    for (TerrainRenderer* t : m_Terrains)
        if (t->terrainData && camera.DrawsLayer(t->GetObject()->Layer()))
            CollectTerrain(camera, *t, Vector4(0), fovScale * m_Viewport.w);
}

void GLPipeline::CollectTerrain(Camera& camera, TerrainRenderer& terrain, const Vector4&, float pixelsPerRadian) {
    TerrainRenderer::Cache& cache = terrain.EnsureCache();
    if (!cache.Refresh(terrain.terrainData.get())) return;
    Material* mat = terrain.material ? terrain.material.get() : m_TerrainMaterial.get();
    Program* prog = ProgramFor(*mat);
    if (!prog) return;
    const Matrix4* model = &terrain.GetTransform()->LocalToWorldMatrix();
    Vector3 eye = m_Cam.cameraPos;
    float limit = std::min(m_DrawDistance, terrain.drawDistance);
    float tau = std::max(0.1f, terrain.heightmapPixelError * QualitySettings::Current().terrainPixelError);
    // std::clamp needs an upper bound of at least 0 here, so a refreshed cache must have at least
    // one level.
    int minLod = std::clamp(int(terrain.heightmapMaximumLOD), 0, cache.lodCount - 1);
    // Orthographic cameras see every tile at the same scale.
    float orthoPixelsPerMetre = camera.orthographic ? m_Viewport.w / (2.0f * std::max(camera.orthographicSize, 1e-3f)) : 0;
    for (TerrainRenderer::Tile& tile : cache.tiles) {
        Bounds wb = tile.localBounds.Transformed(*model);
        float d = DistanceToBox(eye, wb);
        if (d > limit || !BoxVisible(m_Planes, wb)) continue;
        // For an orthographic camera the distance is fixed at 1 and the scale is pixels per metre:
        // a size of 5 on a viewport 1080 high gives 1080 / 10 = 108.
        int lod = camera.orthographic ? ChooseTerrainLod(tile.lodError, cache.lodCount, minLod, 1.0f, orthoPixelsPerMetre, tau)
                                      : ChooseTerrainLod(tile.lodError, cache.lodCount, minLod, d, pixelsPerRadian, tau);
        Mesh* mesh = cache.TileMesh(tile, lod).get();
        ++m_Stats->terrainTiles;
        m_Items.push_back({mesh, mat, prog, model, mesh->GetSubMesh(0), mat->GetRenderQueue(), d});
    }
}

void GLPipeline::DrawItems(size_t begin, size_t end) {
    Material* current = nullptr;
    for (size_t i = begin; i < end; ++i) {
        DrawItem& d = m_Items[i];
        // Uploads on first use or after a change. An upload leaves no vertex array bound, so vao
        // is bound only after this call.
        GLuint vao = GpuResources::PrepareMesh(*d.mesh);
        if (!vao || d.sub.indexCount == 0) continue;
        UseProgram(d.program);
        ApplyCameraUniforms(*d.program);
        if (d.material != current) {
            current = d.material;
            ApplyMaterial(*d.program, *d.material);
            SetBlend(d.material->GetBlendMode());
            SetDepth(d.material->DepthTest(), d.material->DepthWrite());
            SetCull(!d.material->DoubleSided());
        }
        SetMat4(d.program->model, *d.model);
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
        // a scale of (2, 1, 1) gives (0.5, 1, 1). It is worked out only for programs that take it.
        if (d.program->normalMatrix >= 0) {
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(*d.model)));
            glUniformMatrix3fv(d.program->normalMatrix, 1, GL_FALSE, &nm[0][0]);
        }
        glBindVertexArray(vao);
        // firstIndex counts indices but GL wants a byte offset: 300 becomes 600 with 16-bit
        // indices and 1200 with 32-bit ones.
        int indexSize = d.mesh->GpuIndexSize();
        glDrawElements(GL_TRIANGLES, GLsizei(d.sub.indexCount), indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(d.sub.firstIndex) * size_t(indexSize)));
        ++m_Stats->drawCalls;
        m_Stats->triangles += int(d.sub.indexCount / 3);
        // A program switch invalidates the cached material binding.
        if (i + 1 < end && m_Items[i + 1].program != d.program) current = nullptr;
    }
    glBindVertexArray(0);
}

// Tests the same material that DrawSky will pick. A chosen skybox with an unusable shader gives
// false; the built-in sky does not step in for it.
bool GLPipeline::SkyReady() {
    Material* mat = RenderSettings::skybox ? RenderSettings::skybox.get() : m_SkyMaterial.get();
    const auto& shader = mat->GetShader();
    return shader && GetProgram(*shader, 0);
}

void GLPipeline::DrawSky(Camera& camera) {
    Material* mat = RenderSettings::skybox ? RenderSettings::skybox.get() : m_SkyMaterial.get();
    const auto& shader = mat->GetShader();
    Program* p = shader ? GetProgram(*shader, 0) : nullptr;
    if (!p) return;
    UseProgram(p);
    ApplyCameraUniforms(*p);
    ApplyMaterial(*p, *mat);
    // The sky is drawn from the rotation alone, so it never moves with the camera.
    Matrix4 rotView = Matrix4(glm::mat3(m_Cam.view));
    // The cut to a 3x3 matrix above dropped the translation, so this inverse leads from clip space
    // back to directions around the camera.
    Matrix4 inv = glm::inverse(m_Cam.proj * rotView);
    SetMat4(p->invViewProj, inv);
    SetVec4(p->skyTop, Rgba(RenderSettings::skyTopColor));
    SetVec4(p->skyHorizon, Rgba(RenderSettings::skyHorizonColor));
    SetVec4(p->skyGround, Rgba(RenderSettings::skyGroundColor));
    Color sun = RenderSettings::sunColor;
    SetVec4(p->sunColor, Vector4(sun.r, sun.g, sun.b, RenderSettings::sunIntensity));
    SetVec4(p->sunParams, Vector4(RenderSettings::SunDirection(), RenderSettings::sunSize));
    SetBlend(BlendMode::Opaque);
    // At the far plane: only where the cleared depth is still untouched.
    SetDepth(true, false);
    // The quad's triangles are stored counter-clockwise, which glFrontFace(GL_CW) makes back
    // faces, so culling could remove the sky.
    SetCull(false);
    DrawFullscreen();
}

// The caller sets the program, uniforms and blend, depth and cull state beforehand; only the
// geometry and the counters are handled here.
void GLPipeline::DrawFullscreen() {
    glBindVertexArray(m_QuadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++m_Stats->drawCalls;
    m_Stats->triangles += 2;
}

} // namespace glr
} // namespace engine
