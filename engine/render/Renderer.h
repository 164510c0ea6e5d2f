#pragma once
// The renderer: an engine module that draws every camera in depth order,
// then the screen overlay. It works without a GPU: headless, submissions
// are accepted and dropped, image hooks still run (their passes draw
// nothing) and nothing is counted as drawn.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ParticleBatch.h"

namespace engine {

class Camera;

struct RenderStats {
    int drawCalls = 0;  // GL draw calls issued in the last frame
    int triangles = 0;
    int cameras = 0;    // cameras drawn
    int objects = 0;    // mesh renderers drawn (after culling)
    int terrainTiles = 0;
    int uiDrawCalls = 0; // of drawCalls: canvases (overlay, camera and world)
    int particles = 0;   // particles drawn (after culling and the level's budget)
};

class Renderer : public EngineModule {
public:
    // `hasGpu`: a GL 3.3 core or GLES 3.0 context is current on this thread
    // (the platform made it). Without it the renderer is null.
    explicit Renderer(bool hasGpu);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The live renderer, or null when there is none.
    static Renderer* Instance();
    bool HasGpu() const { return m_HasGpu; }

    // Screen-space overlay in pixels, origin bottom-left, y up; drawn after
    // all cameras, in increasing sortOrder.
    void SubmitOverlay(const DrawList2D* list, int sortOrder);
    // A canvas bound to a camera: drawn by that camera after its scene, in
    // its pixel space transformed by `model`.
    void SubmitCameraUI(const DrawList2D* list, Camera* camera, const Matrix4& model, int sortOrder);
    // A world-space canvas: drawn by every camera whose culling mask has
    // `layer`, depth-tested and alpha blended.
    void SubmitWorldUI(const DrawList2D* list, const Matrix4& model, int layer);
    // Camera-facing billboards, sorted back to front for alpha blending.
    void SubmitParticles(const ParticleBatch& batch);

    void Render() override;
    // Counters of the last Render.
    const RenderStats& Stats() const { return m_Stats; }

    // Reads back the screen (default framebuffer) as RGBA8 rows top-down.
    // False (and w = h = 0) headless.
    bool CaptureScreen(std::vector<uint8_t>& rgba, int& w, int& h);

    struct Impl;

private:
    friend void RendererBlit(class RenderTexture*, class RenderTexture*, class Material*, int);
    bool m_HasGpu;
    RenderStats m_Stats;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace engine
