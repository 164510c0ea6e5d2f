#pragma once
// Internal to the renderer: the GL drawing of cameras, 2D lists, particles,
// sky, terrain and full-screen passes. No GL types here; Pipeline.cpp and
// its siblings in this folder hold the GL code.

#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Material;
class RenderTexture;

struct OverlaySubmission {
    const DrawList2D* list;
    int sortOrder;
};
struct CameraUISubmission {
    const DrawList2D* list;
    Camera* camera;
    Matrix4 model;
    int sortOrder;
};
struct WorldUISubmission {
    const DrawList2D* list;
    Matrix4 model;
    int layer;
};

struct FrameSubmissions {
    std::vector<OverlaySubmission> overlay;
    std::vector<CameraUISubmission> cameraUI;
    std::vector<WorldUISubmission> worldUI;
    std::vector<ParticleBatch> particles;
    void Clear() {
        overlay.clear();
        cameraUI.clear();
        worldUI.clear();
        particles.clear();
    }
};

class Pipeline {
public:
    // Creates the GL pipeline for the current context; null (logged) when
    // the context is unusable.
    static std::unique_ptr<Pipeline> Create();
    virtual ~Pipeline() = default;

    virtual void BeginFrame(RenderStats& stats) = 0;
    // Draws one camera into `target` (null = screen) over `viewport` pixels
    // (x, y, w, h). `submissions` supplies world UI, camera UI, particles;
    // without `withCameraUI` the canvases bound to the camera are left for
    // DrawCameraUI (a scaled 3D view keeps its UI at full resolution).
    virtual void DrawCamera(Camera& camera, RenderTexture* target, const Vector4& viewport,
                            const FrameSubmissions& submissions, bool withCameraUI = true) = 0;
    virtual void DrawCameraUI(Camera& camera, RenderTexture* target, const Vector4& viewport,
                              const FrameSubmissions& submissions) = 0;
    virtual void DrawOverlay(const std::vector<OverlaySubmission>& lists, int screenW, int screenH) = 0;
    // Full-screen pass; `viewport` null = whole destination.
    virtual void Blit(RenderTexture* src, RenderTexture* dst, Material* material, int pass, const Vector4* viewport) = 0;
    virtual bool ReadScreen(std::vector<uint8_t>& rgba, int w, int h) = 0;
    virtual void EndFrame() = 0;
};

} // namespace engine
