#pragma once
// The UI test world plus builders for the on-screen controls: a button with
// a picture and a group, a stick with a base and knob, and a touch area.

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/aircraft/controls/RegisterControls.h"
#include "tests/engine/ui/UITestSupport.h"

namespace controls_test {

class ControlsWorld : public ui_test::UIWorld {
protected:
    void SetUp() override {
        UIWorld::SetUp();
        RegisterControlsTypes();
        // As in the game's scenes: pointer events are handed out early in
        // the frame, before the controls' own frame steps.
        w.Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // A 200x200 base at `pos` (canvas centre offsets) with a 60x60 knob at its centre.
    template <class Stick>
    Stick* MakeStick(engine::SceneObject* parent, engine::Vector2 pos = {0, 0}, engine::Vector2 size = {200, 200}) {
        engine::Image* base = ImageElement("Base", parent, size, pos);
        engine::Image* knob = ImageElement("Knob", base->GetObject(), {60, 60});
        // Settings go in before the stick wakes up, as a scene load does.
        base->GetObject()->SetActive(false);
        auto* stick = base->GetObject()->template AddComponent<Stick>();
        stick->backgroundImage = base;
        stick->joystickImage = knob;
        group = base->GetObject()->template AddComponent<engine::CanvasGroup>();
        base->GetObject()->SetActive(true);
        return stick;
    }

    // Adds a component to an inactive object, lets `configure` set it up, then activates it.
    template <class C, class F>
    C* AddConfigured(engine::SceneObject* o, F configure) {
        bool was = o->ActiveSelf();
        o->SetActive(false);
        C* c = o->template AddComponent<C>();
        configure(c);
        o->SetActive(was);
        return c;
    }

    engine::Vector2 KnobPosition(engine::Image* knob) { return knob->GetRectTransform()->AnchoredPosition(); }

    engine::CanvasGroup* group = nullptr;
};

} // namespace controls_test
