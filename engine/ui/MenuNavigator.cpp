/*
 * Moves a menu's focus from keys, gamepad and pointer, and draws a frame around the focused
 * control. Update turns input into at most one action per frame, and LateUpdate then places the
 * frame. Navigators share a stack, whose last entry reads input, and the number of the frame in
 * which input was last consumed. The focus is a raw pointer that may go stale, so code reads it
 * through Focused(), which checks it against the current candidates.
 */
#include "engine/ui/MenuNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// Navigators in the order they were enabled; the last one reads the keys.
std::vector<MenuNavigator*>& Stack() {
    static std::vector<MenuNavigator*> s;
    return s;
}
// The frame whose key press a navigator already handled.
uint64_t g_HandledFrame = UINT64_MAX;

constexpr float STICK_THRESHOLD = 0.5f;

// Indexed by NavigationDirection and in the same order as the key tables below; ReadInput also
// relies on 2 being left and 3 being right.
const Vector2 DIRECTIONS[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

bool Held(int d) {
    static const Key keys[4] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow};
    static const GamepadButton pads[4] = {GamepadButton::DPadUp, GamepadButton::DPadDown, GamepadButton::DPadLeft,
                                          GamepadButton::DPadRight};
    if (Input::GetKey(keys[d]) || Input::GetGamepadButton(pads[d])) return true;
    Vector2 stick = Input::GamepadLeftStick();
    float along = glm::dot(stick, DIRECTIONS[d]);
    // The stick counts for its stronger axis only: (0.6, 0.7) is up, not right. On an exact
    // diagonal both axes pass, and the caller's loop takes the vertical one because it comes
    // first.
    return along > STICK_THRESHOLD && along >= std::fabs(glm::dot(stick, Vector2(DIRECTIONS[d].y, DIRECTIONS[d].x)));
}

// The stick has no press event here; Repeats notices its first tilt as a change of direction.
bool PressedNow(int d) {
    static const Key keys[4] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow};
    static const GamepadButton pads[4] = {GamepadButton::DPadUp, GamepadButton::DPadDown, GamepadButton::DPadLeft,
                                          GamepadButton::DPadRight};
    return Input::GetKeyDown(keys[d]) || Input::GetGamepadButtonDown(pads[d]);
}

// The centre of a control in world space.
bool CentreOf(Selectable* s, Vector2& out) {
    auto* rt = s->GetComponent<RectTransform>();
    if (rt == nullptr) {
        Vector3 p = s->GetTransform()->Position();
        out = {p.x, p.y};
        return true;
    }
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre.
    out = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return true;
}

bool IsHorizontalSlider(Selectable* s, Slider*& slider) {
    slider = dynamic_cast<Slider*>(s);
    return slider != nullptr && (slider->Direction() == SliderDirection::LeftToRight ||
                                 slider->Direction() == SliderDirection::RightToLeft);
}

void Collect(SceneObject* o, std::vector<Selectable*>& out) {
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!o->ActiveInHierarchy()) return;
    for (const auto& c : o->Components()) {
        auto* s = dynamic_cast<Selectable*>(c.get());
        if (s != nullptr && s->Enabled() && s->IsInteractable() &&
            (dynamic_cast<Button*>(s) != nullptr || dynamic_cast<Slider*>(s) != nullptr)) {
            out.push_back(s);
            // One control per object is enough.
            break;
        }
    }
    // Parents come before children and siblings stay in order; this order decides which control is
    // first and how Tab moves.
    for (Transform* child : o->GetTransform()->Children()) Collect(child->GetObject(), out);
}

} // namespace

void MenuNavigator::Fields(FieldVisitor& v) {
    Field(v, "firstSelected", firstSelected);
    Field(v, "focusFrame", focusFrame);
    Field(v, "focusPadding", focusPadding);
    Field(v, "sliderStep", sliderStep);
    Field(v, "repeatDelay", repeatDelay);
    Field(v, "repeatInterval", repeatInterval);
    Field(v, "moveSound", moveSound);
    Field(v, "onBack", onBack);
}

void MenuNavigator::OnEnable() {
    auto& stack = Stack();
    // Removing an earlier entry first keeps each navigator on the stack once, and enabling again
    // brings it to the top.
    std::erase(stack, this);
    stack.push_back(this);
    // A reopened menu forgets its old focus, so ReadInput starts again from firstSelected.
    m_Focused = nullptr;
    m_Hovered = nullptr;
    m_HeldDirection = -1;
}

void MenuNavigator::OnDisable() {
    // The stack holds raw pointers, so the entry has to go when the navigator is disabled. The one
    // enabled before it then becomes the top if this was the last.
    std::erase(Stack(), this);
    if (focusFrame != nullptr && Alive(focusFrame)) focusFrame->GetObject()->SetActive(false);
}

bool MenuNavigator::HandledThisFrame() { return g_HandledFrame == Time::FrameCount(); }

bool MenuNavigator::IsTop() const { return !Stack().empty() && Stack().back() == this; }

std::vector<Selectable*> MenuNavigator::Candidates() const {
    std::vector<Selectable*> out;
    Collect(GetObject(), out);
    return out;
}

Selectable* MenuNavigator::Focused() const {
    if (m_Focused == nullptr || !Alive(m_Focused)) return nullptr;
    auto all = Candidates();
    // A control that was hidden or disabled no longer counts as focused, though m_Focused keeps
    // pointing to it. Each call walks the menu's objects again.
    return std::find(all.begin(), all.end(), m_Focused) != all.end() ? m_Focused : nullptr;
}

// Stored unchecked; a control outside the candidates makes Focused() return null.
void MenuNavigator::Focus(Selectable* s) { m_Focused = s; }

bool MenuNavigator::Move(NavigationDirection d) {
    auto all = Candidates();
    Selectable* from = Focused();
    // With nothing focused, the direction is ignored and the first candidate takes the focus.
    if (from == nullptr) {
        if (all.empty()) return false;
        m_Focused = all.front();
        return true;
    }
    Vector2 origin;
    CentreOf(from, origin);
    const Vector2 dir = DIRECTIONS[static_cast<int>(d)];
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* c : all) {
        if (c == from) continue;
        Vector2 p;
        CentreOf(c, p);
        Vector2 v = p - origin;
        float along = glm::dot(v, dir);
        // Controls behind or level with the current one are not in this direction.
        if (along <= 0.5f) continue;
        // Sideways distance, which counts double in the score: a control 100 straight ahead scores
        // 100 and beats one 60 ahead and 30 aside, which scores 120.
        float across = std::fabs(v.x * dir.y - v.y * dir.x);
        // Straight ahead wins over a nearer control far to the side.
        float score = along + 2.0f * across;
        // On equal scores the earlier candidate stays.
        if (best == nullptr || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    if (best == nullptr) return false;
    m_Focused = best;
    return true;
}

void MenuNavigator::Submit() {
    Selectable* s = Focused();
    if (s == nullptr) return;
    if (auto* b = dynamic_cast<Button*>(s)) {
        b->Press();
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(s)) {
        // A two-state slider (off/on, right/left) flips; a range slider has
        // nothing to confirm.
        if (slider->WholeNumbers() && slider->MaxValue() - slider->MinValue() == 1.0f)
            slider->SetValue(slider->Value() == slider->MaxValue() ? slider->MinValue() : slider->MaxValue());
    }
}

void MenuNavigator::Step(int steps) {
    Slider* slider = dynamic_cast<Slider*>(Focused());
    if (slider == nullptr || steps == 0) return;
    float range = slider->MaxValue() - slider->MinValue();
    // Whole-number sliders move by at least 1: with a share of 0.05, a range of 3 gives 0.15,
    // rounded to 0 and raised to 1, while a range of 100 gives 5.
    float step = slider->WholeNumbers() ? std::max(1.0f, std::round(range * sliderStep)) : range * sliderStep;
    // On a reversed slider the right key has to lower the value for the handle to move right.
    if (slider->Direction() == SliderDirection::RightToLeft) steps = -steps;
    slider->SetValue(slider->Value() + static_cast<float>(steps > 0 ? 1 : -1) * step);
}

void MenuNavigator::Back() { onBack.Invoke(); }

bool MenuNavigator::Repeats(int direction, bool pressedNow) {
    double now = Time::RealTime();
    // A new press or direction acts at once and then waits the longer delay. With the default
    // times, a held key acts at 0, 0.4 and 0.52 seconds, or on the first frame after each.
    if (pressedNow || direction != m_HeldDirection) {
        m_HeldDirection = direction;
        m_NextRepeat = now + repeatDelay;
        return true;
    }
    if (now + 1e-9 >= m_NextRepeat) {
        // Counted from now and not from the missed due time, so a long frame causes one repeat and
        // not a burst.
        m_NextRepeat = now + repeatInterval;
        return true;
    }
    return false;
}

void MenuNavigator::ReadInput() {
    const uint64_t frame = Time::FrameCount();
    // Closing a panel can make the menu below it the top within the same frame; the frame check
    // keeps that menu from acting on the same key.
    if (!IsTop() || g_HandledFrame == frame) return;

    // The pointer came onto a control: the focus follows it. A pointer
    // resting there leaves the keys in charge.
    Selectable* hovered = nullptr;
    for (Selectable* c : Candidates())
        if (c->IsHighlighted()) hovered = c;
    // Only a change of hovered control moves the focus. If several are highlighted, the last
    // candidate wins.
    if (hovered != m_Hovered) {
        m_Hovered = hovered;
        if (hovered != nullptr) m_Focused = hovered;
    }
    if (Focused() == nullptr) {
        Selectable* first = nullptr;
        if (firstSelected != nullptr && Alive(firstSelected))
            for (const auto& c : firstSelected->Components())
                if ((first = dynamic_cast<Selectable*>(c.get())) != nullptr) break;
        auto all = Candidates();
        // The preferred control is used only if it can take the focus now; otherwise the first
        // candidate gets it.
        m_Focused = first != nullptr && std::find(all.begin(), all.end(), first) != all.end()
                        ? first
                        : (all.empty() ? nullptr : all.front());
    }

    bool handled = false;
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Backspace) ||
        Input::GetGamepadButtonDown(GamepadButton::B)) {
        // Marked before the callback runs, so handlers that call HandledThisFrame already see the
        // key as taken. Returning straight after also avoids touching members if the handler
        // closed this menu.
        g_HandledFrame = frame;
        Back();
        return;
    }
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::KeypadEnter) || Input::GetKeyDown(Key::Space) ||
        Input::GetGamepadButtonDown(GamepadButton::A) || Input::GetGamepadButtonDown(GamepadButton::Start)) {
        // The key is consumed even when nothing is focused to receive it.
        g_HandledFrame = frame;
        Submit();
        return;
    }
    if (Input::GetKeyDown(Key::Tab)) {
        auto all = Candidates();
        if (!all.empty()) {
            auto it = std::find(all.begin(), all.end(), Focused());
            bool back = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
            long n = static_cast<long>(all.size());
            // Going back adds n - 1 to avoid a negative index: with three controls, index 0
            // becomes 2, and forward from 2 gives 3 % 3 = 0.
            long i = it == all.end() ? 0 : (it - all.begin()) + (back ? n - 1 : 1);
            m_Focused = all[static_cast<size_t>(i % n)];
        }
        g_HandledFrame = frame;
        return;
    }

    int direction = -1;
    bool edge = false;
    // Fresh presses are looked for before held keys, so tapping a new arrow while holding another
    // takes effect at once.
    for (int d = 0; d < 4 && direction < 0; ++d)
        if (PressedNow(d)) {
            direction = d;
            edge = true;
        }
    for (int d = 0; d < 4 && direction < 0; ++d)
        if (Held(d)) direction = d;
    if (direction < 0) {
        // Letting go resets the repeat state, so the next tilt in the same direction acts
        // immediately.
        m_HeldDirection = -1;
        return;
    }
    if (!Repeats(direction, edge)) return;
    Slider* slider = nullptr;
    // Left and right adjust a horizontal slider and do not leave it; up and down still move the
    // focus.
    if (direction >= 2 && Focused() != nullptr && IsHorizontalSlider(Focused(), slider)) {
        Step(direction == 3 ? 1 : -1);
        handled = true;
    } else {
        handled = Move(static_cast<NavigationDirection>(direction));
    }
    if (handled) PlayMoveSound();
    // A fresh press is consumed even if there was nowhere to go, while a held direction is
    // consumed only when it did something.
    if (handled || edge) g_HandledFrame = frame;
}

void MenuNavigator::PlayMoveSound() {
    if (moveSound != nullptr && Alive(moveSound) && moveSound->clip) moveSound->Play();
}

void MenuNavigator::Update() { ReadInput(); }

// Placed after input is read, so the frame shows the focus chosen in this frame.
void MenuNavigator::LateUpdate() { PlaceFrame(); }

void MenuNavigator::PlaceFrame() {
    if (focusFrame == nullptr || !Alive(focusFrame)) return;
    SceneObject* frameObject = focusFrame->GetObject();
    // A menu under an open panel shows no focus of its own.
    Selectable* s = IsTop() ? Focused() : nullptr;
    auto* target = s != nullptr ? s->GetComponent<RectTransform>() : nullptr;
    Transform* parent = frameObject->GetTransform()->Parent();
    if (target == nullptr || parent == nullptr) {
        if (frameObject->ActiveSelf()) frameObject->SetActive(false);
        return;
    }
    // The control's corners in the frame's parent space: the frame keeps
    // its place in the hierarchy (drawn over the menu) whatever it frames.
    Vector3 c[4];
    target->GetWorldCorners(c);
    Vector3 a = parent->InverseTransformPoint(c[0]);
    Vector3 b = parent->InverseTransformPoint(c[2]);
    Vector2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    // The padding is added on both sides: a control 100 wide with padding 6 gets a frame of 112.
    // The absolute value keeps the size positive under a mirrored parent.
    Vector2 size{std::fabs(b.x - a.x) + 2.0f * focusPadding, std::fabs(b.y - a.y) + 2.0f * focusPadding};
    Rect parentRect{0, 0, 0, 0};
    if (auto* prt = parent->GetObject()->GetComponent<RectTransform>()) parentRect = prt->GetRect();
    focusFrame->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    focusFrame->SetPivot({0.5f, 0.5f});
    focusFrame->SetSizeDelta(size);
    // The anchors sit at the middle of the parent's rect, so the position is measured from there:
    // with that middle at 100, a control centred on 150 needs 50. A parent without a RectTransform
    // counts as centred on 0.
    focusFrame->SetAnchoredPosition(centre - parentRect.Center());
    // Shown last, once it is in place.
    if (!frameObject->ActiveSelf()) frameObject->SetActive(true);
}

} // namespace engine
