/*
 * Shared base for the UI tests. UIWorld resets the global input and screen state, installs the
 * modules and creates a canvas. Tests add elements to it, queue touches or mouse changes, and call
 * w.Step() to have them delivered. A Recorder on an element then shows which notifications arrived
 * and in what order.
 */
#pragma once
// A world with the UI and input modules, an overlay canvas on a 1280x720
// screen and helpers to build elements and press pointers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIModule.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

// Fixture that gives each test its own world. A derived fixture that overrides SetUp must call
// this one first, or canvasObject and ui are still null.
class UIWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUITypes();
        // Input is static and outlives a test, so touches or buttons left from an earlier one are
        // cleared here and again in TearDown.
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
        engine::InstallInputModule();
        ui = engine::InstallUIModule();
        ui->pixelDragThreshold = 5;
        canvasObject = w.Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Input::Reset(); }

    // An element under `parent` (the canvas when null).
    engine::RectTransform* Element(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                   engine::Vector2 pos = {0, 0}, engine::Vector2 anchorMin = {0.5f, 0.5f},
                                   engine::Vector2 anchorMax = {0.5f, 0.5f}, engine::Vector2 pivot = {0.5f, 0.5f}) {
        // With the default anchors and pivot, pos is the offset of the element's centre from its
        // parent's centre. When the anchors are apart, size is added to the stretched span instead
        // of being the full size.
        engine::SceneObject* o = w.Create(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // An element with an image (a raycast target).
    engine::Image* ImageElement(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                engine::Vector2 pos = {0, 0}) {
        return Element(name, parent, size, pos)->GetObject()->AddComponent<engine::Image>();
    }

    // Screen centre offsets.
    static engine::Vector2 Centre(float dx = 0, float dy = 0) { return {640 + dx, 360 + dy}; }

    // Queues press and release together, so a single w.Step() afterwards yields down, up and
    // click. Nothing is delivered before that step.
    void Tap(int finger, engine::Vector2 p) {
        engine::Input::TouchBegin(finger, p);
        engine::Input::TouchEnd(finger, p);
    }
    void MouseDown(engine::Vector2 p) {
        // The position is set before the button, so that the press belongs to p and not to the
        // previous position.
        engine::Input::SetMousePosition(p);
        engine::Input::SetMouseButton(engine::MouseButton::Left, true);
    }
    void MouseUp(engine::Vector2 p) {
        engine::Input::SetMousePosition(p);
        engine::Input::SetMouseButton(engine::MouseButton::Left, false);
    }

    // Owns the canvas and the elements, so the raw pointers below are valid only as long as it
    // lives.
    testing_support::TestWorld w;
    engine::UIModule* ui = nullptr;
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

// Records the pointer notifications it gets as "<object>:<event>".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // The optional log is not owned and must outlive the recorder. Several recorders can share
    // one, which shows the order of events across objects.
    explicit Recorder(std::vector<std::string>* log = nullptr) : m_Log(log) {}
    void OnPointerDown(engine::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(engine::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(engine::PointerEventData& e) override { Add("begindrag", e); }
    void OnDrag(engine::PointerEventData& e) override {
        Add("drag", e);
        lastDragPosition = e.position;
    }
    void OnEndDrag(engine::PointerEventData& e) override { Add("enddrag", e); }

    // Runs parallel to pointerIds: entry i of both belongs to the same notification.
    std::vector<std::string> events;
    std::vector<int> pointerIds;
    engine::Vector2 lastDragPosition{0, 0};

private:
    // Handlers all end up here, so the object's own list and the shared log get the same text in
    // the same order.
    void Add(const char* what, const engine::PointerEventData& e) {
        std::string s = Name() + ":" + what;
        events.push_back(s);
        pointerIds.push_back(e.pointerId);
        if (m_Log) m_Log->push_back(s);
    }
    std::vector<std::string>* m_Log;
};

} // namespace ui_test
