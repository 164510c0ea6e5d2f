#include <gtest/gtest.h>

#include "engine/input/BrowserInput.h"

using namespace engine;
using namespace engine::browser;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(BrowserInputTest, KeyCodesByName) {
    struct Case {
        const char* code;
        Key key;
    } cases[] = {{"KeyA", Key::A},          {"KeyW", Key::W},           {"KeyZ", Key::Z},
                 {"Digit0", Key::Alpha0},   {"Digit9", Key::Alpha9},    {"Numpad5", Key::Keypad5},
                 {"F1", Key::F1},           {"F11", Key::F11},          {"F12", Key::F12},
                 {"Space", Key::Space},     {"ControlLeft", Key::LeftControl}, {"ArrowUp", Key::UpArrow},
                 {"Escape", Key::Escape},   {"NumpadEnter", Key::KeypadEnter},
                 // Codes the game has no key for, and malformed ones.
                 {"F13", Key::None},        {"F0", Key::None},          {"Keya", Key::None},
                 {"KeyAB", Key::None},      {"Digit10", Key::None},     {"MetaLeft", Key::None},
                 {"", Key::None},           {"F", Key::None},           {"F1x", Key::None}};
    for (const Case& c : cases) EXPECT_EQ(KeyFromCode(c.code), c.key) << c.code;
}

TEST(BrowserInputTest, PointerPositionsFlipToBottomLeftPixels) {
    // A 400x200 CSS canvas drawn at 800x400 pixels.
    Vector2 p = PointerToPixels(100, 50, 400, 200, 800, 400);
    EXPECT_FLOAT_EQ(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.y, 300.0f);
    Vector2 corner = PointerToPixels(400, 200, 400, 200, 800, 400);
    EXPECT_FLOAT_EQ(corner.x, 800.0f);
    EXPECT_FLOAT_EQ(corner.y, 0.0f);
    Vector2 unsized = PointerToPixels(10, 10, 0, 0, 800, 400);
    EXPECT_FLOAT_EQ(unsized.x, 0.0f);
    EXPECT_FLOAT_EQ(unsized.y, 0.0f);
}

// A phone held upright reports +9.8 on y; the game reads gravity as -y.
// Turned to landscape, the screen's axes are the device's turned a quarter.
TEST(BrowserInputTest, MotionBecomesScreenAxisAcceleration) {
    const Vector3 upright(0.0f, 9.80665f, 0.0f);
    const Vector3 rightEdgeDown(-9.80665f, 0.0f, 0.0f); // device tilted onto its right edge
    struct Case {
        Vector3 reading;
        int angle;
        bool flipped;
        Vector3 expected;
    } cases[] = {{upright, 0, false, {0, -1, 0}},
                 {upright, 0, true, {0, 1, 0}},
                 {{0, 0, 9.80665f}, 0, false, {0, 0, -1}}, // flat on a table, screen up
                 // Landscape, top of the device to the left: the device's
                 // upright gravity runs along the screen's x.
                 {upright, 90, false, {1, 0, 0}},
                 {upright, 270, false, {-1, 0, 0}},
                 {upright, -90, false, {-1, 0, 0}},
                 {upright, 180, false, {0, 1, 0}},
                 {rightEdgeDown, 90, false, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " flipped " << c.flipped);
        ExpectNear(AccelerationFromMotion(c.reading, c.angle, c.flipped), c.expected);
    }
}

TEST(BrowserInputTest, OrientationGivesTheSameGravityAsMotion) {
    struct Case {
        double beta, gamma;
        Vector3 motion; // what a motion event reports in that pose
    } cases[] = {{0, 0, {0, 0, 9.80665f}},     // flat, screen up
                 {90, 0, {0, 9.80665f, 0}},    // upright
                 {0, 90, {-9.80665f, 0, 0}},   // rolled onto the right edge
                 {45, 0, {0, 6.9343f, 6.9343f}}};
    for (const Case& c : cases) {
        for (int angle : {0, 90, 270}) {
            SCOPED_TRACE(testing::Message() << "beta " << c.beta << " gamma " << c.gamma << " angle " << angle);
            ExpectNear(AccelerationFromOrientation(c.beta, c.gamma, angle), AccelerationFromMotion(c.motion, angle));
        }
    }
}

TEST(BrowserInputTest, StandardGamepadLayout) {
    EXPECT_EQ(StandardGamepadButton(0), GamepadButton::A);
    EXPECT_EQ(StandardGamepadButton(3), GamepadButton::Y);
    EXPECT_EQ(StandardGamepadButton(5), GamepadButton::RightShoulder);
    EXPECT_EQ(StandardGamepadButton(8), GamepadButton::Back);
    EXPECT_EQ(StandardGamepadButton(15), GamepadButton::DPadRight);
    for (int notAButton : {-1, 6, 7, 16, 64}) EXPECT_FALSE(StandardGamepadButton(notAButton).has_value()) << notAButton;
}

TEST(BrowserInputTest, DrawingBufferIsSharpButBounded) {
    struct Case {
        double w, h, ratio;
        int ew, eh;
    } cases[] = {{844, 390, 3.0, 1688, 780},   // phone in landscape: ratio held at 2
                 {1280, 720, 1.0, 1280, 720},  // desktop window
                 {1280, 720, 1.5, 1920, 1080},
                 {2560, 1440, 2.0, 2024, 1138}, // big screen: held to the pixel budget
                 {800, 600, 0.0, 800, 600},    // nonsense ratio: taken as 1
                 {0, 600, 1.0, 1, 1}};         // no size yet
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " @" << c.ratio);
        CanvasSize s = DrawingBufferSize(c.w, c.h, c.ratio);
        EXPECT_EQ(s.width, c.ew);
        EXPECT_EQ(s.height, c.eh);
    }
}

} // namespace
