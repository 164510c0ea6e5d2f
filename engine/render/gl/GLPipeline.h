#pragma once
// Internal to the GL renderer: the pipeline's state shared by the scene
// pass (Pipeline.cpp) and the 2D, particle and full-screen passes
// (Pipeline2D.cpp).

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GLCommon.h"
#include "engine/render/gl/Pipeline.h"

namespace engine {

class MeshRenderer;
class TerrainRenderer;

namespace glr {

struct CameraUniforms {
    Matrix4 view{1.0f}, proj{1.0f};
    Vector3 cameraPos{0};
    Vector3 lightDir{0, 1, 0}, lightColor{1};
    Vector3 ambient{0.4f};
    Vector4 fogColor{0}, fogParams{0};
    Matrix4 shadowMatrix{1.0f};
    Vector4 shadowParams{0}; // strength (0 = off), depth bias, texel size
    Vector2 drawFade{0};     // fade into the fog colour between these distances (end 0 = none)
    uint64_t stamp = 0;
};

// Frustum planes (inward normals, normalised) of a view-projection matrix.
void ExtractPlanes(const Matrix4& viewProj, Vector4 planes[6]);

struct DrawItem {
    Mesh* mesh;
    Material* material;
    Program* program;
    const Matrix4* model;
    SubMesh sub;
    int queue;
    float distance;
};

class GLPipeline final : public Pipeline {
public:
    bool Init();
    ~GLPipeline() override;

    void BeginFrame(RenderStats& stats) override;
    void DrawCamera(Camera& camera, RenderTexture* target, const Vector4& viewport,
                    const FrameSubmissions& submissions, bool withCameraUI) override;
    void DrawCameraUI(Camera& camera, RenderTexture* target, const Vector4& viewport,
                      const FrameSubmissions& submissions) override;
    void DrawOverlay(const std::vector<OverlaySubmission>& lists, int screenW, int screenH) override;
    void Blit(RenderTexture* src, RenderTexture* dst, Material* material, int pass, const Vector4* viewport) override;
    bool ReadScreen(std::vector<uint8_t>& rgba, int w, int h) override;
    void EndFrame() override;

private:
    // State changes, cached.
    void UseProgram(Program* p);
    void SetBlend(BlendMode mode);
    void SetDepth(bool test, bool write);
    void SetCull(bool cull);
    void BindTarget(RenderTexture* target, const Vector4& viewport);
    void ApplyCameraUniforms(Program& p);

    void CollectScene(Camera& camera, const Matrix4& viewProj);
    void CollectTerrain(Camera& camera, TerrainRenderer& terrain, const Vector4& frustum0, float pixelsPerRadian);
    void DrawItems(size_t begin, size_t end);
    // The program a material draws with at the current quality level (the
    // vertex-lit one for untextured built-in lit materials where the level asks).
    Program* ProgramFor(Material& material);
    // False when the sky's shader is unusable (the camera's colour is used instead).
    bool SkyReady();
    void DrawSky(Camera& camera);
    void DrawParticles(Camera& camera, const std::vector<ParticleBatch>& batches);
    void DrawList(const DrawList2D& list, const Matrix4& model, const Matrix4& view, const Matrix4& proj,
                  const Vector4& viewport, bool worldSpace);
    void DrawFullscreen();
    // Renders the casters' depth from the sun around the camera's near
    // view (quality levels with shadows); sets the camera's shadow uniforms.
    void RenderShadowMap(Camera& camera);
    bool EnsureShadowTarget(int size);

    RenderStats m_Dummy;
    RenderStats* m_Stats = &m_Dummy;
    CameraUniforms m_Cam;
    uint64_t m_NextStamp = 1;
    Vector4 m_Planes[6];
    Vector4 m_Viewport{0};
    float m_DrawDistance = 1e9f;
    float m_SceneryScale = 1.0f;

    Program* m_Program = nullptr;
    int m_Blend = -1, m_DepthTest = -1, m_DepthWrite = -1, m_Cull = -1;
    GLuint m_BoundFramebuffer = 0xffffffffu;

    GLuint m_QuadVao = 0, m_QuadVbo = 0;
    GLuint m_UiVao = 0, m_UiVbo = 0, m_UiIbo = 0;
    GLuint m_ShadowTexture = 0, m_ShadowFramebuffer = 0;
    int m_ShadowSize = 0;
    static constexpr int SHADOW_UNIT = 7;
    std::shared_ptr<Material> m_DepthMaterial;

    std::shared_ptr<Material> m_TerrainMaterial, m_UiMaterial, m_SkyMaterial, m_BlitMaterial;
    // Built-in lit shaders and their vertex-lit stand-ins.
    const Shader* m_Standard = nullptr;
    const Shader* m_StandardFlat = nullptr;
    const Shader* m_Terrain = nullptr;
    std::shared_ptr<Material> m_VertexLitMaterial, m_VertexLitFacetsMaterial;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<TerrainRenderer*> m_Terrains;
    std::vector<DrawItem> m_Items;
    DrawList2D m_Batch; // consecutive canvases drawn in one go
    std::vector<UIVertex> m_ParticleVerts;
    std::vector<uint32_t> m_ParticleIndices;
    std::vector<std::pair<float, uint32_t>> m_ParticleOrder;
};

} // namespace glr
} // namespace engine
