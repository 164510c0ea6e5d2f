/*
 * Collects the draw lists and particles submitted for a frame; Render draws them through the GL
 * pipeline camera by camera, then the overlay, and empties the lists. A camera with no image hooks
 * and no scaling is drawn straight to its target. Otherwise it goes to a temporary texture, which
 * each hook in turn may replace, and the result is stretched to the camera's viewport. Without a
 * pipeline the same path runs with the drawing calls skipped, so hooks still get their textures.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SceneQuery.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/gl/Pipeline.h"

namespace engine {

namespace {
Renderer* g_Instance = nullptr;
} // namespace

struct Renderer::Impl {
    FrameSubmissions submissions;
    std::vector<Camera*> cameras;
    std::vector<Component*> hooks;
    // Components on cameras whose OnRenderImage never wrote its
    // destination: they have no image hook and are skipped from then on.
    std::unordered_set<uint64_t> notHooks;
    // Null without a usable GL context, so drawing steps test this pointer first.
    std::unique_ptr<Pipeline> gl;
};

Renderer::Renderer(bool hasGpu) : m_HasGpu(hasGpu), m_Impl(std::make_unique<Impl>()) {
    if (g_Instance) Log::Warning("Renderer: a second renderer replaces the first");
    g_Instance = this;
    if (m_HasGpu) {
        m_Impl->gl = Pipeline::Create();
        if (!m_Impl->gl) {
            Log::Error("Renderer: the GL context cannot be used; drawing nothing");
            m_HasGpu = false;
        }
    }
    // Set after the pipeline attempt, so a context that failed there is reported as no GPU.
    gpu::SetAvailable(m_HasGpu);
}

Renderer::~Renderer() {
    // The pool is emptied before the flush and the pipeline goes after it, so any deletes the
    // released textures queue run while the pipeline still exists.
    RenderTexture::ClearTemporaryPool();
    if (m_HasGpu) gpu::FlushDeletes();
    m_Impl->gl.reset();
    gpu::SetAvailable(false);
    if (g_Instance == this) g_Instance = nullptr;
}

Renderer* Renderer::Instance() { return g_Instance; }

void Renderer::SubmitOverlay(const DrawList2D* list, int sortOrder) {
    if (list) m_Impl->submissions.overlay.push_back({list, sortOrder});
}

void Renderer::SubmitCameraUI(const DrawList2D* list, Camera* camera, const Matrix4& model, int sortOrder) {
    if (list && camera) m_Impl->submissions.cameraUI.push_back({list, camera, model, sortOrder});
}

void Renderer::SubmitWorldUI(const DrawList2D* list, const Matrix4& model, int layer) {
    if (list) m_Impl->submissions.worldUI.push_back({list, model, layer});
}

void Renderer::SubmitParticles(const ParticleBatch& batch) {
    if (batch.particles && batch.count > 0 && batch.material) m_Impl->submissions.particles.push_back(batch);
}

void Renderer::Render() {
    Impl& im = *m_Impl;
    m_Stats = RenderStats{};
    if (im.gl) {
        gpu::FlushDeletes();
        im.gl->BeginFrame(m_Stats);
    }
    auto& ui = im.submissions.cameraUI;
    // Sorted once ahead of the loop because the cameras share this list; canvases with equal
    // sortOrder keep their order of submission.
    render_detail::StableSortSmall(ui, [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; });

    Camera::AllCameras(im.cameras);
    for (Camera* cam : im.cameras) {
        // Image hooks: the camera's other enabled components, in order.
        im.hooks.clear();
        for (const auto& c : cam->GetObject()->Components()) {
            Component* comp = c.get();
            if (comp == cam || !comp->Enabled() || comp->IsDestroyed()) continue;
            if (dynamic_cast<Camera*>(comp)) continue;
            if (im.notHooks.count(comp->InstanceId())) continue;
            im.hooks.push_back(comp);
        }
        RenderTexture* target = cam->targetTexture.get();
        Vector4 viewport = cam->PixelRect();
        if (viewport.z < 1 || viewport.w < 1) continue;
        ++m_Stats.cameras;
        // The 3D view of an on-screen camera may be drawn smaller and scaled
        // up; its canvases are then drawn afterwards at full resolution.
        float scale = target ? 1.0f : std::clamp(QualitySettings::Current().renderScale, 0.25f, 1.0f);
        int w = int(viewport.z), h = int(viewport.w);
        // At scale 0.5 a 1280 x 720 viewport gives 640 x 360; the lower bound of 1 keeps a tiny
        // view from rounding to an empty texture.
        int sw = std::max(1, int(std::lround(viewport.z * scale))), sh = std::max(1, int(std::lround(viewport.w * scale)));
        bool scaled = sw < w || sh < h;
        if (im.hooks.empty() && !scaled) {
            if (im.gl) im.gl->DrawCamera(*cam, target, viewport, im.submissions);
            if (target) target->MarkWritten();
            continue;
        }
        // Rounding can exceed the truncated size: an unscaled width of 100.6 gives w 100 but sw
        // 101, so the truncated size is used.
        if (!scaled) sw = w, sh = h;
        RenderTexture* src = RenderTexture::GetTemporary(sw, sh, true);
        bool smooth = !scaled || QualitySettings::Current().smoothUpscale;
        if (src->LinearFilter() != smooth) src->SetFilter(smooth);
        // An unscaled view includes its canvases here, so the hooks process them too; a scaled one
        // gets them after the blit, untouched by the hooks.
        if (im.gl) im.gl->DrawCamera(*cam, src, Vector4(0, 0, sw, sh), im.submissions, !scaled);
        src->MarkWritten();
        for (Component* hook : im.hooks) {
            RenderTexture* dst = RenderTexture::GetTemporary(sw, sh, false);
            uint64_t before = dst->WriteCount();
            ComponentCaller::RenderImage(hook, src, dst);
            // An unchanged write count means the hook wrote nothing to dst, so src passes to the
            // next hook as it is. Otherwise dst takes its place and the old src is released.
            if (dst->WriteCount() == before) {
                im.notHooks.insert(hook->InstanceId());
                RenderTexture::ReleaseTemporary(dst);
                continue;
            }
            RenderTexture::ReleaseTemporary(src);
            src = dst;
        }
        if (im.gl) im.gl->Blit(src, target, nullptr, -1, &viewport);
        if (im.gl && scaled) im.gl->DrawCameraUI(*cam, target, viewport, im.submissions);
        if (target) target->MarkWritten();
        RenderTexture::ReleaseTemporary(src);
    }

    if (im.gl) {
        auto& ov = im.submissions.overlay;
        render_detail::StableSortSmall(ov, [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; });
        im.gl->DrawOverlay(ov, Screen::Width(), Screen::Height());
        im.gl->EndFrame();
    }
    im.submissions.Clear();
}

bool Renderer::CaptureScreen(std::vector<uint8_t>& rgba, int& w, int& h) {
    w = h = 0;
    rgba.clear();
    if (!m_Impl->gl) return false;
    int sw = Screen::Width(), sh = Screen::Height();
    // The sizes are set only after a successful read, so w and h stay 0 on failure.
    if (!m_Impl->gl->ReadScreen(rgba, sw, sh)) return false;
    w = sw;
    h = sh;
    return true;
}

// Graphics::Blit goes through the live renderer.
void RendererBlit(RenderTexture* src, RenderTexture* dst, Material* material, int pass) {
    // Marked before the pipeline check, so a hook that blits counts as having written its
    // destination even without a GPU; otherwise Render would put it in notHooks and skip it from
    // then on.
    if (dst) dst->MarkWritten();
    if (!g_Instance || !g_Instance->m_Impl->gl) return;
    g_Instance->m_Impl->gl->Blit(src, dst, material, pass, nullptr);
}

} // namespace engine
