#include "game/aircraft/controls/D_Pad.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/aircraft/controls/StickCore.h"
#include "game/aircraft/controls/VirtualButton.h"

void D_Pad::Fields(engine::FieldVisitor& v) {
    Field(v, "upButton", upButton);
    Field(v, "downButton", downButton);
    Field(v, "leftButton", leftButton);
    Field(v, "rightButton", rightButton);
    Field(v, "sensitive", sensitive);
    Field(v, "gravity", gravity);
}

namespace {
bool Held(const VirtualButton* b) { return engine::Alive(b) && b->IsPressed(); }

// One axis: towards +1 while the positive button is held, then towards -1
// while the negative one is (both held: the two steps cancel), back to 0
// when neither is. Negative speeds from the scene count as 0 so the value
// can never run away from -1..1.
float Axis(float value, bool positive, bool negative, float sensitive, float gravity, float dt) {
    float press = std::max(0.0f, sensitive) * dt;
    if (positive) value = stick_core::MoveTowards(value, 1.0f, press);
    if (negative) value = stick_core::MoveTowards(value, -1.0f, press);
    if (!positive && !negative) value = stick_core::MoveTowards(value, 0.0f, std::max(0.0f, gravity) * dt);
    return value;
}
} // namespace

void D_Pad::Update() {
    float dt = engine::Time::DeltaTime();
    m_VerticalValue = Axis(m_VerticalValue, Held(upButton), Held(downButton), sensitive, gravity, dt);
    m_HorizontalValue = Axis(m_HorizontalValue, Held(rightButton), Held(leftButton), sensitive, gravity, dt);
    m_CurrentInputVector = {m_HorizontalValue, m_VerticalValue};
}
