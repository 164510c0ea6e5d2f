#pragma once
// Keyboard and gamepad control of a menu: one of the menu's buttons and
// sliders has the focus, shown by a frame; arrows, the d-pad or the left
// stick move it to the nearest control in that direction, Enter, Space or
// the gamepad's A (or Start) button presses the focused button (or flips a
// two-state slider), left and right change a focused slider, and Escape,
// Backspace or the gamepad's B button raise onBack. Pointing at a control with the mouse
// moves the focus there too, so the frame follows the pointer.
//
// Menus stack: only the navigator enabled last (a settings panel opened
// over the main menu) reads the keys, and one key press is handled by one
// navigator only, so closing a panel with Escape does not also reach the
// menu under it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioSource;
class RectTransform;
class Selectable;
class SceneObject;
class Slider;

enum class NavigationDirection { Up, Down, Left, Right };

class MenuNavigator : public Component {
    ENGINE_COMPONENT(MenuNavigator)

    // The control focused when the menu opens (none = the first one found).
    SceneObject* firstSelected = nullptr;
    // Shown over the focused control (stretched to it, `focusPadding`
    // canvas units larger on each side); hidden while nothing is focused
    // and while another menu is open over this one.
    RectTransform* focusFrame = nullptr;
    float focusPadding = 6.0f;
    // One key step of a continuous slider, as a share of its range.
    float sliderStep = 0.05f;
    // Stick and held-arrow repetition, seconds of real time.
    float repeatDelay = 0.4f;
    float repeatInterval = 0.12f;
    // Played when the focus moves or a slider steps (none = silent).
    AudioSource* moveSound = nullptr;
    SceneEvent onBack;

    void Fields(FieldVisitor& v) override;

    // The focused control (null when none can take the focus).
    Selectable* Focused() const;
    void Focus(Selectable* s);
    // Moves the focus to the nearest control in the direction; keeps it
    // when there is none. Returns whether it moved.
    bool Move(NavigationDirection d);
    // Presses the focused button or flips a focused two-state slider.
    void Submit();
    // A focused slider steps by one key step (sign of `steps`).
    void Step(int steps);
    void Back();

    // The controls that may take the focus now: active, enabled and
    // interactable buttons and sliders below this object.
    std::vector<Selectable*> Candidates() const;
    // Whether this navigator is the one reading the keys.
    bool IsTop() const;
    // Whether a menu already took this frame's key press (a pause key
    // handler checks it, so Escape that closed a panel does not also resume).
    static bool HandledThisFrame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ReadInput();
    void PlaceFrame();
    void PlayMoveSound();
    bool Repeats(int direction, bool pressedNow);

    Selectable* m_Focused = nullptr;
    Selectable* m_Hovered = nullptr;
    int m_HeldDirection = -1;
    double m_NextRepeat = 0.0;
};

} // namespace engine
