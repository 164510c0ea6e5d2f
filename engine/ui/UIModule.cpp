/*
 * Delivers pointer events to handler components and draws the root canvases. ProcessPointers feeds
 * events one by one to Handle, which raycasts for the top-most graphic, updates the hover state
 * and searches up the parents for objects that take the press, click or drag. Render does this
 * before BuildAndSubmit, so what handlers change can show in the same frame. Both halves use
 * m_Canvases, with m_CanvasesFresh telling whether it is sorted and laid out for raycasts.
 * Callbacks may destroy or disable objects, so stored pointers are tested with Live again before
 * use.
 */
#include "engine/ui/UIModule.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

namespace {

bool Live(const SceneObject* o) { return Alive(o) && o->ActiveInHierarchy(); }

// The nearest object from `start` up that has an enabled component of kind H.
template <class H>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent()) {
        // An inactive object ends the search instead of being skipped, so its ancestors don't
        // receive the event either.
        if (!Live(o)) return nullptr;
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    }
    return nullptr;
}

// Calls `fn` on every enabled H of the object. Handlers may change the
// object's components, so the list is indexed afresh each step.
template <class H, class F>
void Execute(SceneObject* o, F fn) {
    if (!Live(o)) return;
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) fn(*h);
        // The handler just called may have destroyed or deactivated the object, whose component
        // list must then not be read again.
        if (!Live(o)) return;
    }
}

// A lower rank is nearer the front and is hit first.
int ModeRank(const Canvas* c) {
    switch (c->EffectiveMode()) {
    case RenderMode::ScreenSpaceOverlay: return 0;
    case RenderMode::ScreenSpaceCamera: return 1;
    case RenderMode::WorldSpace: return 2;
    }
    return 3;
}

} // namespace

UIModule* InstallUIModule() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("InstallUIModule: there is no engine");
        return nullptr;
    }
    if (auto* m = engine->GetModule<UIModule>()) return m;
    if (engine->GetModule<Renderer>())
        Log::Warning("InstallUIModule: the Renderer was added first; UI drawn this frame reaches the screen a frame late");
    return engine->AddModule(std::make_unique<UIModule>());
}

void UIModule::Render() {
    ProcessPointers();
    BuildAndSubmit();
}

void UIModule::BuildAndSubmit() {
    Renderer* renderer = Renderer::Instance();
    // A renderer without a GPU (headless runs) draws nothing: the layout is
    // still brought up to date (pointers, game code read it), the draw
    // lists are not built. Without any renderer they are, for tools and tests.
    bool draw = !renderer || renderer->HasGpu();
    // Copy: building may enable or disable canvases.
    m_Canvases = Canvas::All();
    for (Canvas* c : m_Canvases) {
        // An earlier canvas's update may have destroyed or disabled this one since the list was
        // copied.
        if (!Alive(c) || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        c->UpdateCanvas(draw);
        if (renderer && draw) c->Submit(*renderer);
    }
    // The list is now an unsorted copy that can hold nested and disabled canvases, so the next
    // Raycast has to rebuild it.
    m_CanvasesFresh = false;
}

void UIModule::SortedCanvases() {
    m_Canvases.clear();
    const auto& all = Canvas::All();
    for (size_t i = all.size(); i-- > 0;) {
        Canvas* c = all[i];
        if (Alive(c) && c->IsActiveAndEnabled() && c->IsRootCanvas()) m_Canvases.push_back(c);
    }
    // Top-most first; equal keys keep the later-enabled canvas first.
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), [](const Canvas* a, const Canvas* b) {
        int ra = ModeRank(a), rb = ModeRank(b);
        if (ra != rb) return ra < rb;
        // The ranks are equal here, so testing one shows that both canvases use a camera. The
        // greater depth is in front; equal depths fall through to the sorting order.
        if (ra == 1) {
            float da = a->worldCamera->depth, db = b->worldCamera->depth;
            if (da != db) return da > db;
        }
        return a->sortingOrder > b->sortingOrder;
    });
    // Raycast reads the items and clips, so layout must be current; false leaves out the draw
    // lists.
    for (Canvas* c : m_Canvases) c->UpdateCanvas(false);
    m_CanvasesFresh = true;
}

bool UIModule::Raycast(const Vector2& screen, RaycastResult& out) {
    // Within a batch of events one layout serves all raycasts. Outside a batch each call sorts and
    // lays out again, since anything may have changed in between.
    if (!m_InBatch || !m_CanvasesFresh) SortedCanvases();
    for (Canvas* canvas : m_Canvases) {
        if (!Alive(canvas)) continue;
        Vector2 p;
        if (!canvas->ScreenToRoot(screen, p)) continue;
        const auto& items = canvas->Items();
        // Goes backwards so that the item drawn last, and so on top, is tested first.
        for (size_t i = items.size(); i-- > 0;) {
            const Canvas::Item& item = items[i];
            Graphic* g = item.graphic;
            // The item list may be older than the last callback, so the graphic's present state is
            // checked as well.
            if (!item.blocksRaycasts || !Alive(g) || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
            // A negative clip index means the item is not clipped. The clip rects are compared in
            // root space, before the point is mapped into the element.
            if (item.clip >= 0 && !canvas->Clips()[static_cast<size_t>(item.clip)].Contains(p)) continue;
            Vector2 local;
            if (!ui::PointToLocal(item.toRoot, p, local)) continue;
            RectTransform* rt = g->GetRectTransform();
            if (!rt || !rt->GetRect().Contains(local) || !g->IsRaycastLocationValid(local)) continue;
            out.graphic = g;
            out.object = g->GetObject();
            out.canvas = canvas;
            out.camera = canvas->EventCamera();
            out.worldPosition = Vector3(canvas->GetTransform()->LocalToWorldMatrix() * Vector4(p, 0.0f, 1.0f));
            return true;
        }
    }
    return false;
}

// Finds the pointer's slot, else reuses a freed one, else adds one. The reference holds until
// m_Pointers grows or is cleared.
UIModule::PointerState& UIModule::State(int id) {
    for (PointerState& s : m_Pointers)
        if (s.used && s.data.pointerId == id) return s;
    for (PointerState& s : m_Pointers)
        if (!s.used) {
            // Clears what the slot's previous pointer left behind, such as its hover handler.
            s = PointerState{};
            s.used = true;
            s.data.pointerId = id;
            return s;
        }
    m_Pointers.push_back(PointerState{});
    m_Pointers.back().used = true;
    m_Pointers.back().data.pointerId = id;
    return m_Pointers.back();
}

const PointerEventData* UIModule::Pointer(int id) const {
    for (const PointerState& s : m_Pointers)
        if (s.used && s.data.pointerId == id) return &s.data;
    return nullptr;
}

bool UIModule::IsPointerOverUI(int id) const {
    const PointerEventData* d = Pointer(id);
    // Tests the object that was hit, not a handler, so a plain image without handlers counts as UI
    // too.
    return d && Live(d->pointerEnter);
}

void UIModule::ResetPointers() {
    m_Pointers.clear();
    m_Handled = 0;
}

void UIModule::ProcessPointers() {
    // A new serial means a new event list, so counting restarts. Within one frame a second call
    // goes on where the first stopped: with 3 of 5 events handled, it starts at the fourth.
    if (Input::FrameSerial() != m_Serial) {
        m_Serial = Input::FrameSerial();
        m_Handled = 0;
    }
    const auto& events = Input::PointerEvents();
    if (m_Handled >= events.size()) return;
    m_CanvasesFresh = false; // lay out once for this batch
    m_InBatch = true;
    while (m_Handled < events.size()) {
        // Copies the event and advances the index before the callbacks run, so a handler that adds
        // events or calls ProcessPointers again neither invalidates this event nor repeats it.
        PointerEvent e = events[m_Handled++];
        Handle(e);
    }
    m_InBatch = false;
}

void UIModule::Hover(PointerState& s, const RaycastResult& hit, bool hasHit) {
    SceneObject* now = hasHit ? hit.object : nullptr;
    s.data.pointerEnter = now;
    s.data.enterEventCamera = hasHit ? hit.camera : nullptr;
    if (hasHit) s.data.worldPosition = hit.worldPosition;
    SceneObject* handler = now ? FindHandler<IPointerEnterHandler>(now) : nullptr;
    // Moving between children that resolve to the same handler, such as a button's label and its
    // background, sends neither exit nor enter.
    if (handler == s.enterHandler) return;
    SceneObject* old = s.enterHandler;
    // The new handler is stored before the callbacks, and the old one hears its exit before the
    // new one hears its enter.
    s.enterHandler = handler;
    if (Live(old)) Execute<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    if (handler) Execute<IPointerEnterHandler>(handler, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

// Ends a press in a fixed order: up, click, end of drag. The press fields are cleared last because
// the callbacks receive the same data and may read them.
void UIModule::Release(PointerState& s, bool allowClick) {
    PointerEventData& d = s.data;
    if (Live(d.pointerPress)) Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (allowClick && d.eligibleForClick && Live(s.clickTarget)) {
        RaycastResult hit;
        // Raycasts again after the up callbacks. The click counts if the pointer still resolves to
        // the object that took the press, even over a different child of it.
        bool hasHit = Raycast(d.position, hit);
        SceneObject* clickNow = hasHit ? FindHandler<IPointerClickHandler>(hit.object) : nullptr;
        if (clickNow == s.clickTarget) {
            d.clickCount = 1;
            d.clickTime = Time::RealTime();
            Execute<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
    }
    if (d.dragging && Live(d.pointerDrag))
        Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = d.rawPointerPress = d.pointerDrag = nullptr;
    s.clickTarget = nullptr;
}

void UIModule::Handle(const PointerEvent& e) {
    PointerState& s = State(e.pointerId);
    PointerEventData& d = s.data;
    // Movement since this pointer's previous event, not since the previous frame.
    d.delta = e.position - d.position;
    d.position = e.position;

    switch (e.type) {
    case PointerEvent::Type::Down: {
        if (d.pressed) Release(s, false); // a lost release: finish the old press first
        RaycastResult hit;
        bool hasHit = Raycast(e.position, hit);
        Hover(s, hit, hasHit);
        d.delta = {0, 0};
        d.pressPosition = e.position;
        d.pressed = true;
        d.dragging = false;
        d.eligibleForClick = true;
        // Set again at each press and before the handlers run, so a change made by one of them
        // lasts for this press.
        d.useDragThreshold = true;
        d.pressEventCamera = hasHit ? hit.camera : nullptr;
        d.rawPointerPress = hasHit ? hit.object : nullptr;
        d.pointerPress = nullptr;
        d.pointerDrag = nullptr;
        s.clickTarget = nullptr;
        if (!hasHit) break;
        SceneObject* down = FindHandler<IPointerDownHandler>(hit.object);
        s.clickTarget = FindHandler<IPointerClickHandler>(hit.object);
        // Without a down handler the click target stands in as the pressed object, so it can still
        // get the up event.
        d.pointerPress = down ? down : s.clickTarget;
        d.pointerDrag = FindHandler<IDragHandler>(hit.object);
        if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // The down handler may have destroyed or disabled the drag target.
        if (Live(d.pointerDrag))
            Execute<IInitializePotentialDragHandler>(
                d.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
        break;
    }
    case PointerEvent::Type::Move: {
        RaycastResult hit;
        bool hasHit = Raycast(e.position, hit);
        Hover(s, hit, hasHit);
        if (!d.pressed || !Live(d.pointerDrag)) break;
        if (!d.dragging) {
            float moved = glm::length(e.position - d.pressPosition);
            // Measures the straight distance from the press position. With a threshold of 10,
            // moving by (6, 8) gives exactly 10 and starts the drag, while (6, 7) gives about 9.2
            // and does not.
            if (d.useDragThreshold && moved < static_cast<float>(pixelDragThreshold)) break;
            Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            // A drag taken by another object cancels the press (no click).
            if (d.pointerPress != d.pointerDrag) {
                if (Live(d.pointerPress))
                    Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                // Release checks this flag, so lifting the pointer sends no click. When one object
                // takes both press and drag, the flag stays set and a click can still follow the
                // drag.
                d.eligibleForClick = false;
                d.pointerPress = nullptr;
                d.rawPointerPress = nullptr;
            }
        }
        // Also runs for the move that started the drag, so OnBeginDrag is followed at once by
        // OnDrag if the target is still live.
        if (Live(d.pointerDrag)) Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
        break;
    }
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel: {
        if (!d.pressed) break;
        // A cancelled press still gets its up and end-drag events, but no click.
        Release(s, e.type == PointerEvent::Type::Up);
        if (e.pointerId >= 0) {
            // A lifted finger leaves whatever it was over.
            Hover(s, RaycastResult{}, false);
            // Freed after Hover, so that exit handlers can still look this pointer up by id.
            // Negative ids skip this block and keep their hover state between presses.
            s.used = false;
        }
        break;
    }
    }
}

} // namespace engine
