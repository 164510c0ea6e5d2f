#pragma once
// The UI's place in the frame: replays this frame's pointer events onto the
// canvases (pointer down, up, click, drag, enter and exit) and, in the
// render phase, builds every root canvas's draw list and submits it.
// Add it before the Renderer so its submissions reach the same frame.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;
struct PointerEvent;

struct RaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    Camera* camera = nullptr; // the canvas's event camera (null for overlays)
    Vector3 worldPosition{0, 0, 0};
};

class UIModule : public EngineModule {
public:
    // Pixels a pressed pointer must move before a drag starts.
    int32_t pixelDragThreshold = 10;

    void Render() override;

    // Handles the pointer events of this frame not handled yet. The
    // EventSystem component calls it in its Update; Render calls it too.
    void ProcessPointers();
    // Lays out and builds all canvases and submits them (Render does it).
    void BuildAndSubmit();

    // The top-most raycast-target graphic under a screen point.
    bool Raycast(const Vector2& screen, RaycastResult& out);
    // The state of a pointer (null when it is unknown).
    const PointerEventData* Pointer(int pointerId) const;
    // Whether a pointer is over a raycast-target graphic (as of its last event).
    bool IsPointerOverUI(int pointerId = -1) const;
    // Forgets all pointer state (scene changes, tests).
    void ResetPointers();

private:
    struct PointerState {
        PointerEventData data;
        SceneObject* clickTarget = nullptr;
        SceneObject* enterHandler = nullptr;
        bool used = false;
    };

    void SortedCanvases();
    void Handle(const PointerEvent& e);
    PointerState& State(int id);
    void Hover(PointerState& s, const RaycastResult& hit, bool hasHit);
    void Release(PointerState& s, bool allowClick);

    std::vector<Canvas*> m_Canvases;
    std::vector<PointerState> m_Pointers;
    uint64_t m_Serial = UINT64_MAX;
    size_t m_Handled = 0;
    bool m_CanvasesFresh = false;
    bool m_InBatch = false;
};

// Adds the UIModule to the current engine unless it has one; returns it
// (null without an engine). Warns when the renderer is already installed,
// since the module must run its render step first.
UIModule* InstallUIModule();

} // namespace engine
