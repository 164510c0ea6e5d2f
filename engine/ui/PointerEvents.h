#pragma once
// Pointer notifications of the UI. A component receives them by deriving
// from the handler interfaces; the event system delivers each to the hit
// object or its nearest ancestor that has a handler of that kind.

#include "engine/math/Types.h"

namespace engine {

class Camera;
class SceneObject;

struct PointerEventData {
    int pointerId = -1;             // -1 = mouse, otherwise the finger id
    Vector2 position{0, 0};         // screen pixels, origin bottom-left
    Vector2 pressPosition{0, 0};    // where the press started
    Vector2 delta{0, 0};            // movement since the previous event of this pointer
    Camera* pressEventCamera = nullptr; // camera of the pressed canvas (null for overlays)
    Camera* enterEventCamera = nullptr; // camera of the canvas under the pointer
    SceneObject* pointerPress = nullptr;    // the object that handled the press (or gets the click)
    SceneObject* rawPointerPress = nullptr; // the object hit at the press
    SceneObject* pointerDrag = nullptr;     // the object receiving drag events
    SceneObject* pointerEnter = nullptr;    // the object hit now
    Vector3 worldPosition{0, 0, 0};         // of the current hit, in world space
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;   // a drag handler may clear it when the press starts
    int clickCount = 0;
    double clickTime = 0.0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

} // namespace engine
