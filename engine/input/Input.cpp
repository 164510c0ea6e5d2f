/*
 * Keeps one process-wide snapshot of keyboard, mouse, touches, tilt and gamepad, which the setters
 * write and the getters read. Held states and positions persist, while edges, deltas, scroll and
 * pointer events pile up until EndFrame clears them. Setters therefore have to run before the code
 * that reads them in a frame, and EndFrame after it. The left mouse button, mouse moves and
 * touches also feed a single ordered pointer event list, where the mouse has id -1. Nothing is
 * locked, so the calls belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);
constexpr size_t MOUSE_BUTTONS = 3;
constexpr size_t PAD_BUTTONS = static_cast<size_t>(GamepadButton::Count);
constexpr size_t PAD_AXES = static_cast<size_t>(GamepadAxis::Count);
// The pointer event list is emptied every frame; the cap only guards against
// a feeder that runs without frames (a stuck runner), so memory stays bounded.
constexpr size_t MAX_POINTER_EVENTS = 4096;

// One button's level and its edges. Repeating the current state changes nothing, so key repeat
// raises no new down edge. A press and release within one frame leave down and up both true with
// held false, so a short tap is still seen.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;

    void Set(bool pressed) {
        if (pressed && !held) {
            held = true;
            down = true;
        } else if (!pressed && held) {
            held = false;
            up = true;
        }
    }
    void ClearEdges() { down = up = false; }
};

struct State {
    std::array<ButtonState, KEY_COUNT> keys{};
    // Number of keys with held set, kept in step by SetKey so that AnyKey need not scan the array.
    int heldKeys = 0;
    bool anyKeyDown = false;

    Vector2 mousePosition{0, 0};
    Vector2 mouseDelta{0, 0};
    Vector2 scroll{0, 0};
    std::array<ButtonState, MOUSE_BUTTONS> mouse{};

    std::vector<Touch> touches;
    std::vector<PointerEvent> pointerEvents;

    Vector3 acceleration{0, 0, -1};
    Vector2 simulatedTilt{0, 0}; // degrees: x = roll to the right, y = pitch forward

    uint64_t frameSerial = 0;

    bool padConnected = false;
    std::array<float, PAD_AXES> padAxes{};
    std::array<ButtonState, PAD_BUTTONS> padButtons{};
};

// A function-local static is built on first use, so input calls made during static initialisation
// already find a valid state.
State& S() {
    static State s;
    return s;
}

size_t KeyIndex(Key key) {
    size_t i = static_cast<size_t>(key);
    return i < KEY_COUNT ? i : 0;
}

void PushPointer(PointerEvent::Type type, int id, const Vector2& pos) {
    auto& events = S().pointerEvents;
    // When the list is full the newest event is dropped; the earlier ones keep their order.
    if (events.size() >= MAX_POINTER_EVENTS) return;
    events.push_back({type, id, pos});
}

// The result points into the touches vector, so it must not be kept across a TouchBegin or
// EndFrame, which can move or erase elements.
Touch* FindTouchMutable(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Lands exactly on the target instead of swinging around it: from 0 to 30 in steps of 4 it reaches
// 28, then returns 30.
float MoveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

} // namespace

AccelerometerSimulation Input::ms_Simulation;

bool Input::GetKey(Key key) { return S().keys[KeyIndex(key)].held && key != Key::None; }
bool Input::GetKeyDown(Key key) { return S().keys[KeyIndex(key)].down && key != Key::None; }
bool Input::GetKeyUp(Key key) { return S().keys[KeyIndex(key)].up && key != Key::None; }
bool Input::AnyKey() { return S().heldKeys > 0; }
bool Input::AnyKeyDown() { return S().anyKeyDown; }

Vector2 Input::MousePosition() { return S().mousePosition; }
Vector2 Input::MouseDelta() { return S().mouseDelta; }
Vector2 Input::MouseScrollDelta() { return S().scroll; }

static const ButtonState* MouseState(MouseButton b) {
    size_t i = static_cast<size_t>(b);
    return i < MOUSE_BUTTONS ? &S().mouse[i] : nullptr;
}
bool Input::GetMouseButton(MouseButton b) { auto* m = MouseState(b); return m && m->held; }
bool Input::GetMouseButtonDown(MouseButton b) { auto* m = MouseState(b); return m && m->down; }
bool Input::GetMouseButtonUp(MouseButton b) { auto* m = MouseState(b); return m && m->up; }

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int index) {
    // Static because the function returns a reference, which has to stay valid after a bad index.
    static const Touch blank{};
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Input.GetTouch: index {0} is out of range (touch count {1})", index, TouchCount());
        return blank;
    }
    return S().touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return S().touches; }
const Touch* Input::FindTouch(int fingerId) { return FindTouchMutable(fingerId); }

Vector3 Input::Acceleration() { return S().acceleration; }

bool Input::GamepadConnected() { return S().padConnected; }
float Input::GetGamepadAxis(GamepadAxis axis) {
    size_t i = static_cast<size_t>(axis);
    // An axis value set while no gamepad is connected is stored, but reads as 0 until one is.
    return (i < PAD_AXES && S().padConnected) ? S().padAxes[i] : 0.0f;
}
Vector2 Input::GamepadLeftStick() { return {GetGamepadAxis(GamepadAxis::LeftX), GetGamepadAxis(GamepadAxis::LeftY)}; }
Vector2 Input::GamepadRightStick() { return {GetGamepadAxis(GamepadAxis::RightX), GetGamepadAxis(GamepadAxis::RightY)}; }
static const ButtonState* PadState(GamepadButton b) {
    size_t i = static_cast<size_t>(b);
    return i < PAD_BUTTONS ? &S().padButtons[i] : nullptr;
}
bool Input::GetGamepadButton(GamepadButton b) { auto* p = PadState(b); return p && p->held; }
bool Input::GetGamepadButtonDown(GamepadButton b) { auto* p = PadState(b); return p && p->down; }
bool Input::GetGamepadButtonUp(GamepadButton b) { auto* p = PadState(b); return p && p->up; }

const std::vector<PointerEvent>& Input::PointerEvents() { return S().pointerEvents; }
uint64_t Input::FrameSerial() { return S().frameSerial; }

void Input::SetKey(Key key, bool down) {
    size_t i = static_cast<size_t>(key);
    if (key == Key::None || i >= KEY_COUNT) return;
    ButtonState& k = S().keys[i];
    bool wasHeld = k.held;
    k.Set(down);
    // Comparing held before and after Set counts real changes only; a repeated press would
    // otherwise raise heldKeys twice for one release.
    if (!wasHeld && k.held) {
        ++S().heldKeys;
        S().anyKeyDown = true;
    } else if (wasHeld && !k.held) {
        --S().heldKeys;
    }
}

void Input::SetMousePosition(const Vector2& position) {
    State& s = S();
    if (position == s.mousePosition) return;
    // Adds up over the frame: moves from x 10 to 15 to 12 leave a delta of 2.
    s.mouseDelta += position - s.mousePosition;
    s.mousePosition = position;
    PushPointer(PointerEvent::Type::Move, -1, position);
}

void Input::SetMouseButton(MouseButton b, bool down) {
    size_t i = static_cast<size_t>(b);
    if (i >= MOUSE_BUTTONS) {
        Log::Error("Input.SetMouseButton: unknown mouse button {0}", static_cast<int>(i));
        return;
    }
    ButtonState& m = S().mouse[i];
    bool wasHeld = m.held;
    m.Set(down);
    // Only the left button drives the UI pointer.
    if (b != MouseButton::Left || wasHeld == m.held) return;
    // The event carries the last stored position, so SetMousePosition has to be called before
    // SetMouseButton for a click to land where the mouse is.
    PushPointer(m.held ? PointerEvent::Type::Down : PointerEvent::Type::Up, -1, S().mousePosition);
}

void Input::AddMouseScroll(const Vector2& delta) { S().scroll += delta; }

void Input::TouchBegin(int fingerId, const Vector2& position) {
    if (fingerId < 0) {
        Log::Error("Input.TouchBegin: finger id {0} is negative (negative ids are mouse pointers)", fingerId);
        return;
    }
    // A finger id has at most one entry. If the id returns in the frame its old touch ended, the
    // entry is overwritten, and the earlier end remains visible only as an event in the pointer
    // list.
    if (Touch* t = FindTouchMutable(fingerId)) {
        if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
            // A begin without an end: the platform lost the end. Close the old touch first.
            PushPointer(PointerEvent::Type::Cancel, fingerId, t->position);
        }
        *t = Touch{fingerId, position, {0, 0}, position, TouchPhase::Began};
    } else {
        S().touches.push_back(Touch{fingerId, position, {0, 0}, position, TouchPhase::Began});
    }
    PushPointer(PointerEvent::Type::Down, fingerId, position);
}

void Input::TouchMove(int fingerId, const Vector2& position) {
    Touch* t = FindTouchMutable(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    if (position == t->position) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that moves in its first frame stays Began, so readers of the phase do not miss the
    // start; deltaPosition still shows the movement.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    PushPointer(PointerEvent::Type::Move, fingerId, position);
}

void Input::TouchEnd(int fingerId, const Vector2& position) {
    Touch* t = FindTouchMutable(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // A final change of position is sent as a Move before the Up, so pointer readers see the path
    // end where the finger lifted.
    if (position != t->position) {
        t->deltaPosition += position - t->position;
        t->position = position;
        PushPointer(PointerEvent::Type::Move, fingerId, position);
    }
    // The entry stays in the list with this phase until EndFrame, which gives readers the rest of
    // the frame to see it.
    t->phase = TouchPhase::Ended;
    PushPointer(PointerEvent::Type::Up, fingerId, position);
}

void Input::TouchCancel(int fingerId) {
    Touch* t = FindTouchMutable(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    t->phase = TouchPhase::Canceled;
    PushPointer(PointerEvent::Type::Cancel, fingerId, t->position);
}

// Holds only while the simulation is off; with it enabled, the next Update overwrites the value.
void Input::SetAcceleration(const Vector3& g) { S().acceleration = g; }

void Input::SetGamepadConnected(bool connected) {
    State& s = S();
    if (s.padConnected == connected) return;
    s.padConnected = connected;
    if (!connected) {
        s.padAxes.fill(0.0f);
        // Releasing through Set raises the up edge for buttons that were held, so code waiting for
        // a release still gets it when the gamepad goes away.
        for (ButtonState& b : s.padButtons) b.Set(false);
    }
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    size_t i = static_cast<size_t>(axis);
    // Clamping would let NaN through, so non-finite values are dropped and the previous value
    // stays.
    if (i >= PAD_AXES || !std::isfinite(value)) return;
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    S().padAxes[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::SetGamepadButton(GamepadButton b, bool down) {
    size_t i = static_cast<size_t>(b);
    if (i >= PAD_BUTTONS) return;
    S().padButtons[i].Set(down);
}

void Input::Update(float dt) {
    const AccelerometerSimulation& sim = ms_Simulation;
    if (!sim.enabled) return;
    State& s = S();
    // Negative speed or time counts as 0; a negative step would make MoveTowards walk away from
    // the target.
    float step = std::max(0.0f, sim.tiltSpeedDegrees) * std::max(0.0f, dt);
    // Opposite keys held together cancel to 0, and with neither held the target is 0 too, so the
    // tilt drifts back to rest.
    auto axisTarget = [&](Key neg, Key pos) {
        float t = 0.0f;
        if (GetKey(pos)) t += sim.maxTiltDegrees;
        if (GetKey(neg)) t -= sim.maxTiltDegrees;
        return t;
    };
    s.simulatedTilt.x = MoveTowards(s.simulatedTilt.x, axisTarget(sim.tiltLeft, sim.tiltRight), step);
    s.simulatedTilt.y = MoveTowards(s.simulatedTilt.y, axisTarget(sim.tiltBack, sim.tiltForward), step);

    // Gravity seen by a device rolled by `roll` about its y axis and leaned
    // back by `pitch` about its x axis (flat on a table reads (0, 0, -1)).
    float roll = glm::radians(s.simulatedTilt.x);
    // Tilting forward reduces the lean: a rest pitch of 45 with 45 forward gives pitch 0. With
    // roll 30 the vector is then about (0.5, 0, -0.87); its length is 1 for all angles.
    float pitch = glm::radians(sim.restPitchDegrees - s.simulatedTilt.y);
    s.acceleration = Vector3(std::sin(roll), -std::sin(pitch) * std::cos(roll), -std::cos(pitch) * std::cos(roll));
}

void Input::EndFrame() {
    State& s = S();
    for (ButtonState& k : s.keys) k.ClearEdges();
    s.anyKeyDown = false;
    for (ButtonState& m : s.mouse) m.ClearEdges();
    for (ButtonState& b : s.padButtons) b.ClearEdges();
    s.mouseDelta = {0, 0};
    s.scroll = {0, 0};
    // Finished touches must go before the loop below, which would turn their phase into Stationary
    // and keep them in the list for good.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    s.pointerEvents.clear();
    ++s.frameSerial;
}

void Input::Reset() {
    // The serial is carried over and advanced, not restarted, so code that remembers the last
    // serial it handled sees a new frame after a reset.
    uint64_t serial = S().frameSerial + 1;
    S() = State{};
    S().frameSerial = serial;
    ms_Simulation = AccelerometerSimulation{};
}

// The tilt uses the keys as they are held at this point; a key event delivered later in the frame
// steers it from the next frame on.
void InputModule::BeginFrame() { Input::Update(Time::UnscaledDeltaTime()); }
void InputModule::EndFrame() { Input::EndFrame(); }

} // namespace engine
