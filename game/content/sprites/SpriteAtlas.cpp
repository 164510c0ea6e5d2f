/*
 * Turns small colour functions into textures at run time. Pictures() returns a table of sizes,
 * borders and shading functions; the constructor packs a rectangle for each entry, has Draw() fill
 * those rectangles in one shared pixel buffer, uploads the buffer, and then makes a named sprite
 * per rectangle. Rectangles and buffer size must be final before drawing starts, because drawing
 * runs in parallel without locks. After construction the lookups only read the name map. The blood
 * overlay and menu background skip the atlas: each is computed row by row on its first request and
 * then kept.
 */
#include "game/content/sprites/SpriteAtlas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/content/Parallel.h"
#include "game/content/sprites/Sdf.h"

namespace content {

using engine::Color;
using engine::Vector2;
namespace s = sprites;

namespace {

constexpr float PI = 3.14159265f;
const Color WHITE{1, 1, 1, 1};

// A picture: its size in pixels, nine-slice border, and its colour at a
// point p (x in -aspect..aspect, y in -1..1) for a pixel size px.
struct Picture {
    // Not owned, so it must outlive the table; the entries here point at string constants. It is
    // also the map key, so it has to be unique: a second picture with the same name would replace
    // the first one's entry.
    const char* name;
    int width, height;
    // Applied equally to all four sides of the sprite. Corner curves should end inside it, or
    // nine-slice stretching would distort them.
    float border; // pixels on every side, 0 = none
    // Called once per pixel, possibly on a worker thread, so it must depend only on its arguments
    // and captured constants. It returns straight alpha, and Draw() clamps the channels.
    std::function<Color(Vector2 p, float px)> shade;
};

// Coverage scales alpha alone and leaves the colour at full strength even outside the shape, so
// filtered edges do not darken. A point exactly on the outline (d = 0) gets half the alpha; half a
// pixel further in it gets all of it.
Color Tint(float d, float px, const Color& c = WHITE) { return {c.r, c.g, c.b, c.a * sdf::Cover(d, px)}; }

// Taking the absolute value folds the four quadrants onto one, so two strokes give all four corner
// brackets. With at 0.86 and len 0.42 the arms run from 0.86 back to 0.44. The stroke adds w
// outside, so at + w has to stay below 1 or the picture's edge cuts it.
float Corners(Vector2 p, float at, float len, float w) {
    Vector2 q = glm::abs(p);
    return std::min(sdf::Segment(q, {at, at}, {at - len, at}, w), sdf::Segment(q, {at, at}, {at, at - len}, w));
}

// Joins a round-capped body, a nose and mirrored fins by taking the smallest distance. The fin
// tips must fit the canvas: a 56x96 picture spans x to 0.583, enough for 0.5, while the special
// one's 0.62 needs the 64x96 canvas, which spans to 0.667.
float MissileShape(Vector2 p, bool special) {
    float body = sdf::Segment(p, {0.0f, -0.72f}, {0.0f, 0.62f}, 0.17f);
    float nose = sdf::Triangle(p, {-0.17f, 0.6f}, {0.17f, 0.6f}, {0.0f, 0.95f});
    float fin = sdf::Triangle({std::fabs(p.x), p.y}, {0.1f, -0.45f}, {special ? 0.62f : 0.5f, -0.92f}, {0.1f, -0.9f});
    float d = std::min({body, nose, fin});
    // The special missile gets a second, smaller pair of fins further up the body.
    if (special) d = std::min(d, sdf::Triangle({std::fabs(p.x), p.y}, {0.1f, 0.35f}, {0.42f, 0.1f}, {0.1f, 0.12f}));
    return d;
}

// Wing and tail are half triangles mirrored across x = 0. Their inner edge lies on that axis,
// where their own distance is 0 and coverage only half; the body, 0.1 wide to each side, covers
// what would be a faint seam.
float PlaneShape(Vector2 p) {
    Vector2 q(std::fabs(p.x), p.y);
    float body = sdf::Segment(p, {0, -0.75f}, {0, 0.8f}, 0.1f);
    float wing = sdf::Triangle(q, {0.0f, 0.35f}, {0.85f, -0.2f}, {0.0f, -0.25f});
    float tail = sdf::Triangle(q, {0.0f, -0.45f}, {0.38f, -0.8f}, {0.0f, -0.8f});
    return std::min({body, wing, tail});
}

std::vector<Picture> Pictures() {
    std::vector<Picture> v;
    // Uses no coverage, so all 64 pixels are fully opaque right up to the rectangle's edge.
    v.push_back({s::WHITE, 8, 8, 0, [](Vector2, float) { return WHITE; }});
    v.push_back({s::LOCK_BOX, 96, 96, 0, [](Vector2 p, float px) { return Tint(Corners(p, 0.86f, 0.42f, 0.05f), px); }});
    v.push_back({s::LOCK_CURSOR_SINGLE, 96, 96, 0, [](Vector2 p, float px) {
                     float d = sdf::Ring(p, 0.66f, 0.035f);
                     for (int k = 0; k < 4; ++k) {
                         // Quarter turns counter-clockwise from up: k = 1 gives (-1, 0). Each
                         // stroke runs from 0.5 to 0.92 and so crosses the ring at 0.66.
                         Vector2 dir = sdf::Rotate({0, 1}, k * PI * 0.5f);
                         d = std::min(d, sdf::Segment(p, dir * 0.5f, dir * 0.92f, 0.035f));
                     }
                     d = std::min(d, sdf::Circle(p, 0.06f));
                     return Tint(d, px);
                 }});
    v.push_back({s::LOCK_CURSOR_MULTI, 96, 96, 0, [](Vector2 p, float px) {
                     // Turning the sample point by 45 degrees turns the box into a diamond. Its
                     // tips reach 0.6 * 1.414, about 0.85, which leaves room for the line's own
                     // width.
                     Vector2 r = sdf::Rotate(p, PI * 0.25f);
                     // The absolute distance minus a half-width turns a filled shape into an
                     // outline: on the edge the result is -0.035, inside the line, and 0.05 to
                     // either side it is 0.015, outside it. Other frames below use the same step.
                     float d = std::fabs(sdf::Box(r, {0.6f, 0.6f})) - 0.035f;
                     d = std::min(d, Corners(p, 0.9f, 0.22f, 0.035f));
                     return Tint(d, px);
                 }});
    v.push_back({s::TARGET_MARKER, 64, 64, 0, [](Vector2 p, float px) {
                     return Tint(std::fabs(sdf::Box(p, {0.74f, 0.74f})) - 0.06f, px);
                 }});
    v.push_back({s::TARGET_MARKER_SELECTED, 64, 64, 0, [](Vector2 p, float px) {
                     float d = std::fabs(sdf::Box(p, {0.76f, 0.76f})) - 0.075f;
                     d = std::min(d, Corners(p, 0.52f, 0.22f, 0.05f));
                     return Tint(d, px);
                 }});
    v.push_back({s::TARGET_MARKER_LOCKED, 64, 64, 0, [](Vector2 p, float px) {
                     float frame = std::fabs(sdf::Box(p, {0.76f, 0.76f})) - 0.085f;
                     Vector2 q = glm::abs(p);
                     float cross = sdf::Segment(q, {0.18f, 0.18f}, {0.55f, 0.55f}, 0.06f);
                     // A faint fill behind the frame. It ends at 0.7, past the frame's inner edge
                     // at 0.675, so no gap shows between the two.
                     Color c = Tint(sdf::Box(p, {0.7f, 0.7f}), px, {1, 1, 1, 0.22f});
                     return sdf::Over(c, WHITE, sdf::Cover(std::min(frame, cross), px));
                 }});
    v.push_back({s::ALLY_MARKER, 64, 64, 0, [](Vector2 p, float px) { return Tint(sdf::Ring(p, 0.7f, 0.07f), px); }});
    v.push_back({s::RADAR_UNIT, 48, 48, 0, [](Vector2 p, float px) {
                     float t = sdf::Triangle(p, {0.0f, 0.9f}, {-0.72f, -0.75f}, {0.72f, -0.75f});
                     // Reaches below the main triangle's base (-0.9 against -0.75), so subtracting
                     // it leaves the bottom open and makes an arrowhead instead of a triangle with
                     // a hole.
                     float notch = sdf::Triangle(p, {0.0f, -0.28f}, {-0.8f, -0.9f}, {0.8f, -0.9f});
                     return Tint(sdf::Subtract(t, notch), px);
                 }});
    v.push_back({s::RADAR_PLAYER, 48, 48, 0, [](Vector2 p, float px) { return Tint(PlaneShape(p), px); }});
    v.push_back({s::RADAR_MISSILE, 32, 32, 0, [](Vector2 p, float px) {
                     return Tint(std::min(sdf::Circle(p - Vector2(0, 0.3f), 0.3f), sdf::Segment(p, {0, 0.3f}, {0, -0.8f}, 0.1f)), px);
                 }});
    v.push_back({s::RADAR_EDGE_ARROW, 48, 48, 0, [](Vector2 p, float px) {
                     float t = sdf::Triangle(p, {0.0f, 0.85f}, {-0.65f, -0.55f}, {0.65f, -0.55f});
                     float notch = sdf::Triangle(p, {0.0f, -0.15f}, {-0.7f, -0.7f}, {0.7f, -0.7f});
                     return Tint(sdf::Subtract(t, notch), px);
                 }});
    v.push_back({s::MISSILE_ICON_OUTER, 56, 96, 0, [](Vector2 p, float px) {
                     return Tint(MissileShape(p, false), px);
                 }});
    v.push_back({s::MISSILE_ICON_INNER, 56, 96, 0, [](Vector2 p, float px) {
                     // Adding to the distance shrinks the shape evenly: 0.07 is about 3.4 pixels
                     // at 96 high. The canvas matches the outer icon's, so the two line up when
                     // drawn in the same rectangle.
                     return Tint(MissileShape(p, false) + 0.07f, px);
                 }});
    v.push_back({s::SPECIAL_MISSILE_ICON_OUTER, 64, 96, 0, [](Vector2 p, float px) {
                     return Tint(MissileShape(p, true), px);
                 }});
    v.push_back({s::SPECIAL_MISSILE_ICON_INNER, 64, 96, 0, [](Vector2 p, float px) {
                     return Tint(MissileShape(p, true) + 0.07f, px);
                 }});
    v.push_back({s::MISSILE_AIM_STATE, 48, 48, 0, [](Vector2 p, float px) {
                     Vector2 r = sdf::Rotate(p, PI * 0.25f);
                     return Tint(sdf::Box(r, {0.5f, 0.5f}, 0.08f), px);
                 }});
    v.push_back({s::GUN_HEAT_GAUGE, 160, 28, 10, [](Vector2 p, float px) {
                     // The half-width starts from the aspect 160/28, as x runs that far. The 0.2
                     // side margin is 2.8 pixels and the 0.5 radius 7, so the curve ends 9.8
                     // pixels in from the side, within the 10-pixel border.
                     return Tint(sdf::Box(p, {160.0f / 28.0f - 0.2f, 0.62f}, 0.5f), px);
                 }});
    v.push_back({s::GUN_HEAT_FRAME, 160, 28, 10, [](Vector2 p, float px) {
                     // The frame's inner side edge lies at about 5.55, just outside the gauge's
                     // 5.51, so the gauge fits inside when both are drawn at the same place and
                     // size.
                     return Tint(std::fabs(sdf::Box(p, {160.0f / 28.0f - 0.08f, 0.86f}, 0.7f)) - 0.08f, px);
                 }});
    v.push_back({s::CROSSHAIR, 96, 96, 0, [](Vector2 p, float px) {
                     float d = sdf::Ring(p, 0.42f, 0.03f);
                     for (int k = 0; k < 4; ++k) {
                         Vector2 dir = sdf::Rotate({0, 1}, k * PI * 0.5f);
                         d = std::min(d, sdf::Segment(p, dir * 0.6f, dir * 0.92f, 0.03f));
                     }
                     return Tint(std::min(d, sdf::Circle(p, 0.045f)), px);
                 }});
    v.push_back({s::COMPASS_ROSE, 256, 256, 0, [](Vector2 p, float px) {
                     float d = sdf::Ring(p, 0.94f, 0.01f);
                     // Swapped arguments measure the angle from up, clockwise.
                     float a = std::atan2(p.x, p.y);
                     float step = PI / 18.0f; // 10 degrees
                     // Finds the nearest tick, so one segment is measured instead of 36. An angle
                     // of 0.5 radians is 2.86 steps and rounds to tick 3, at 30 degrees.
                     float k = std::round(a / step);
                     // Negated because Rotate() turns counter-clockwise while the angle is
                     // clockwise.
                     Vector2 dir = sdf::Rotate({0, 1}, -k * step);
                     // Every third tick, each 30 degrees, is longer and thicker. Straight down can
                     // come out as 18 or -18; both divide by 3, so the two halves of that tick
                     // match.
                     bool major = int(std::lround(k)) % 3 == 0;
                     d = std::min(d, sdf::Segment(p, dir * (major ? 0.78f : 0.85f), dir * 0.94f, major ? 0.012f : 0.007f));
                     // Cardinal pointers; north is the large filled one.
                     float north = sdf::Triangle(p, {0.0f, 0.74f}, {-0.09f, 0.52f}, {0.09f, 0.52f});
                     float others = 1e9f;
                     for (int c = 1; c < 4; ++c) {
                         // Rotating the point brings each side round to the top, where one
                         // triangle serves all three: c = 1 maps the right side to up, c = 2 the
                         // bottom, c = 3 the left.
                         Vector2 q = sdf::Rotate(p, c * PI * 0.5f);
                         others = std::min(others, std::fabs(sdf::Triangle(q, {0.0f, 0.7f}, {-0.06f, 0.56f}, {0.06f, 0.56f})) - 0.008f);
                     }
                     return Tint(std::min({d, north, others}), px);
                 }});
    v.push_back({s::RANGE_RING, 256, 256, 0, [](Vector2 p, float px) { return Tint(sdf::Ring(p, 0.97f, 0.012f), px, {1, 1, 1, 0.85f}); }});
    v.push_back({s::RADAR_BACKGROUND, 128, 128, 24, [](Vector2 p, float px) {
                     // One distance serves both the fill and the outline. Margin and corner radius
                     // take about 18 of the 24 border pixels, so the corners survive nine-slicing.
                     float box = sdf::Box(p, {0.97f, 0.97f}, 0.25f);
                     Color fill{0.03f, 0.10f, 0.08f, 0.55f * sdf::Cover(box, px)};
                     return sdf::Over(fill, {0.55f, 0.95f, 0.75f, 0.8f}, sdf::Cover(std::fabs(box) - 0.015f, px));
                 }});
    v.push_back({s::MISSILE_WARNING, 96, 96, 0, [](Vector2 p, float px) {
                     float tri = std::fabs(sdf::Triangle(p, {0.0f, 0.85f}, {-0.9f, -0.72f}, {0.9f, -0.72f})) - 0.06f;
                     float bar = sdf::Segment(p, {0.0f, 0.38f}, {0.0f, -0.22f}, 0.08f);
                     float dot = sdf::Circle(p - Vector2(0.0f, -0.45f), 0.09f);
                     return Tint(std::min({tri, bar, dot}), px);
                 }});
    // Returns a shading function for a given brightness. The lift is captured by value because the
    // returned function runs long after this call has ended.
    auto button = [](float lift) {
        return [lift](Vector2 p, float px) {
            float box = sdf::Box(p, {2.0f - 0.06f, 0.94f}, 0.45f);
            // Runs from 0 at the bottom to 1 at the top, so the fill lightens upwards; unpressed
            // blue goes from 0.20 to 0.26.
            float shade = 0.5f + 0.5f * p.y;
            Color fill{0.10f + lift + 0.05f * shade, 0.14f + lift + 0.05f * shade, 0.20f + lift + 0.06f * shade,
                       0.82f * sdf::Cover(box, px)};
            return sdf::Over(fill, {0.82f, 0.88f, 0.95f, 1.0f}, sdf::Cover(std::fabs(box) - 0.035f, px));
        };
    };
    v.push_back({s::BUTTON, 96, 48, 16, button(0.0f)});
    v.push_back({s::BUTTON_PRESSED, 96, 48, 16, button(0.18f)});
    v.push_back({s::ROUND_BUTTON, 128, 128, 0, [](Vector2 p, float px) {
                     float disc = sdf::Circle(p, 0.92f);
                     Color fill{0.10f, 0.13f, 0.18f, 0.55f * sdf::Cover(disc, px)};
                     // A soft highlight in the upper part. Its top reaches 0.25 + 0.55 = 0.8,
                     // still inside the disc, so it adds no alpha beyond the rim.
                     fill = sdf::Over(fill, {1, 1, 1, 0.08f}, sdf::Cover(sdf::Circle(p - Vector2(0, 0.25f), 0.55f), px));
                     return sdf::Over(fill, {0.85f, 0.90f, 0.96f, 0.95f}, sdf::Cover(sdf::Ring(p, 0.9f, 0.035f), px));
                 }});
    v.push_back({s::PANEL, 64, 64, 20, [](Vector2 p, float px) {
                     float box = sdf::Box(p, {0.95f, 0.95f}, 0.45f);
                     Color fill{0.06f, 0.08f, 0.12f, 0.72f * sdf::Cover(box, px)};
                     return sdf::Over(fill, {0.7f, 0.78f, 0.88f, 0.8f}, sdf::Cover(std::fabs(box) - 0.03f, px));
                 }});
    v.push_back({s::JOYSTICK_BASE, 256, 256, 0, [](Vector2 p, float px) {
                     float disc = sdf::Circle(p, 0.95f);
                     Color fill{0.08f, 0.10f, 0.14f, 0.40f * sdf::Cover(disc, px)};
                     // Layers go on from back to front; each Over() call covers the result of the
                     // ones before it.
                     fill = sdf::Over(fill, {0.85f, 0.9f, 0.96f, 0.9f}, sdf::Cover(sdf::Ring(p, 0.93f, 0.02f), px));
                     fill = sdf::Over(fill, {0.85f, 0.9f, 0.96f, 0.35f}, sdf::Cover(sdf::Ring(p, 0.5f, 0.01f), px));
                     float arrows = 1e9f;
                     for (int k = 0; k < 4; ++k) {
                         Vector2 q = sdf::Rotate(p, k * PI * 0.5f);
                         // The arrows occupy 0.72 to 0.86, clear of both the inner ring at 0.5 and
                         // the outer one at 0.93.
                         arrows = std::min(arrows, sdf::Triangle(q, {0.0f, 0.86f}, {-0.1f, 0.72f}, {0.1f, 0.72f}));
                     }
                     return sdf::Over(fill, {0.85f, 0.9f, 0.96f, 0.85f}, sdf::Cover(arrows, px));
                 }});
    v.push_back({s::JOYSTICK_KNOB, 128, 128, 0, [](Vector2 p, float px) {
                     float disc = sdf::Circle(p, 0.92f);
                     // Lit from the upper left and darker towards the rim: 0.75 at the centre,
                     // about 0.78 at (-0.5, 0.5) and 0.43 at (0.5, -0.5).
                     float light = std::clamp(0.75f + 0.25f * (p.y - p.x) * 0.7f - 0.2f * glm::length(p), 0.0f, 1.0f);
                     Color fill{0.78f * light + 0.1f, 0.82f * light + 0.1f, 0.88f * light + 0.1f, 0.9f * sdf::Cover(disc, px)};
                     return sdf::Over(fill, {0.35f, 0.40f, 0.48f, 1.0f}, sdf::Cover(sdf::Ring(p, 0.9f, 0.03f), px));
                 }});
    v.push_back({s::BULLET_ICON, 16, 40, 0, [](Vector2 p, float px) {
                     // A 16x40 picture spans x only to 0.4, so the 0.28 half-width leaves a
                     // margin. The tip's circle overlaps the top of this box and rounds it off.
                     float body = sdf::Box(p - Vector2(0.0f, -0.25f), {0.28f, 0.62f}, 0.04f);
                     float tip = sdf::Circle(p - Vector2(0.0f, 0.42f), 0.28f);
                     return Tint(std::min(body, tip), px);
                 }});
    // Four diagonal strokes around an open centre: the confirmed-hit mark.
    v.push_back({s::HIT_MARKER, 64, 64, 0, [](Vector2 p, float px) {
                     Vector2 q = glm::abs(p);
                     return Tint(sdf::Segment(q, {0.28f, 0.28f}, {0.82f, 0.82f}, 0.085f), px);
                 }});
    return v;
}

// Draws one picture into the atlas pixels at (x0, y0) (bottom-left).
void Draw(const Picture& pic, std::vector<uint8_t>& px, int atlasW, int x0, int y0) {
    float aspect = float(pic.width) / float(pic.height);
    // The height covers 2 units, so this is one pixel in shape units. It holds for x too, because
    // x is scaled by the aspect and pixels stay square.
    float pixel = 2.0f / float(pic.height);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            // Samples at pixel centres, which keeps mirrored shapes symmetric. Row 0 is the
            // bottom, matching y up.
            Vector2 p(((x + 0.5f) / pic.width * 2.0f - 1.0f) * aspect, (y + 0.5f) / pic.height * 2.0f - 1.0f);
            Color c = pic.shade(p, pixel);
            // Widened to size_t before multiplying so the offset is not computed in int. Writes
            // stay inside this picture's rectangle, which the parallel drawing relies on.
            uint8_t* d = &px[(size_t(y0 + y) * atlasW + (x0 + x)) * 4];
            // Clamped first, since converting an out-of-range float to a byte is undefined; adding
            // 0.5 rounds to nearest, so 0.5 becomes 128.
            d[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            d[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            d[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            d[3] = uint8_t(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
}

} // namespace

// The local static is built once, even if several threads arrive together, and the first caller
// waits for the whole build.
SpriteAtlas& SpriteAtlas::Get() {
    static SpriteAtlas atlas;
    return atlas;
}

SpriteAtlas::SpriteAtlas() {
    auto start = std::chrono::steady_clock::now();
    std::vector<Picture> pics = Pictures();
    // Shelf packing, tallest first, with a 2-pixel gutter against bleeding.
    std::vector<size_t> order(pics.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, not pictures, so rects[i] still belongs to pics[i]. The stable sort keeps
    // table order among equal heights, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pics[a].height > pics[b].height; });
    const int W = 1024, GUTTER = 2;
    std::vector<engine::Rect> rects(pics.size());
    int x = GUTTER, y = GUTTER, shelf = 0;
    for (size_t i : order) {
        // Starts a new shelf when the picture and its gutter would pass the right edge. Three
        // 256-wide pictures and one of 128 bring x to 906; the next 128 would need 1036, so it
        // opens a shelf at y = 260. Pictures must be at most 1020 wide to fit any shelf.
        if (x + pics[i].width + GUTTER > W) {
            x = GUTTER;
            y += shelf + GUTTER;
            shelf = 0;
        }
        rects[i] = engine::Rect(float(x), float(y), float(pics[i].width), float(pics[i].height));
        x += pics[i].width + GUTTER;
        shelf = std::max(shelf, pics[i].height);
    }
    // Rounds the used height up to a power of two. The present table needs 486 rows, so the atlas
    // is 1024 by 512.
    int H = 1;
    while (H < y + shelf + GUTTER) H *= 2;
    // Starts fully transparent, and the gutters stay that way.
    std::vector<uint8_t> px(size_t(W) * H * 4, 0);
    // Pictures own disjoint rectangles, so they can be drawn side by side.
    ParallelFor(pics.size(), [&](size_t i) { Draw(pics[i], px, W, int(rects[i].x), int(rects[i].y)); });
    m_Texture = engine::Texture::Create(W, H, px.data(), true, false);
    m_Texture->SetAssetPath("Generated/Textures/HudAtlas");
    for (size_t i = 0; i < pics.size(); ++i) {
        float b = pics[i].border;
        Entry e;
        e.rect = rects[i];
        // Needs the finished texture, so sprites are made only after the upload.
        e.sprite = engine::Sprite::Create(m_Texture, rects[i], {0.5f, 0.5f}, {b, b, b, b});
        e.sprite->SetAssetPath(std::string("Generated/Sprites/") + pics[i].name);
        m_Entries[pics[i].name] = e;
    }
    m_BuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::shared_ptr<engine::Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = m_Entries.find(name);
    if (it == m_Entries.end()) {
        engine::Log::Error("content: the HUD atlas has no sprite named \"{0}\"", name);
        return nullptr;
    }
    return it->second.sprite;
}

// Unlike GetSprite(), a miss is not logged.
engine::Rect SpriteAtlas::GetRect(const std::string& name) const {
    auto it = m_Entries.find(name);
    return it == m_Entries.end() ? engine::Rect() : it->second.rect;
}

// Names come out in sorted order, because the map is ordered by key.
std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : m_Entries) out.push_back(name);
    return out;
}

std::shared_ptr<engine::Texture> SpriteAtlas::BloodOverlayTexture() {
    static std::shared_ptr<engine::Texture> tex = [] {
        const int N = 256;
        std::vector<uint8_t> px(size_t(N) * N * 4);
        // A fixed seed gives the same splatter on each run. All blots are drawn from it before the
        // parallel loop, whose rows then only read them.
        engine::Rng rng(0xB100Du);
        struct Blot {
            Vector2 c;
            float r;
        };
        std::vector<Blot> blots;
        for (int i = 0; i < 38; ++i) {
            // Splatter near the edges of the screen.
            float a = rng.Range(0.0f, 2.0f * PI);
            float d = rng.Range(0.78f, 1.05f);
            blots.push_back({{std::cos(a) * d, std::sin(a) * d}, rng.Range(0.03f, 0.12f)});
        }
        ParallelFor(size_t(N), [&](size_t row) {
            int y = int(row);
            for (int x = 0; x < N; ++x) {
                Vector2 p((x + 0.5f) / N * 2 - 1, (y + 0.5f) / N * 2 - 1);
                float r = glm::length(p * Vector2(0.92f, 1.0f));
                float n = engine::PerlinNoise(p.x * 3.5f + 7.0f, p.y * 3.5f + 2.0f);
                // With noise at 0.5 the noise term vanishes: the tint starts at r = 0.5 and is
                // full at 1.05. Squaring keeps the inner part faint, so halfway gives 0.25.
                float vignette = std::clamp((r - 0.5f + (n - 0.5f) * 0.35f) / 0.55f, 0.0f, 1.0f);
                float a = vignette * vignette;
                // The strongest layer wins, so overlapping blots do not add up. Noise varies the
                // radius and makes the edges ragged; at 0.5 it is exactly b.r.
                for (const Blot& b : blots) a = std::max(a, sdf::Cover(sdf::Circle(p - b.c, b.r * (0.7f + n * 0.6f)), 2.0f / N) * 0.9f);
                float dark = 0.35f + 0.25f * n;
                uint8_t* d = &px[(size_t(y) * N + x) * 4];
                // Thin areas are a brighter red: at noise 0.5, red is 0.675 where alpha is 0 and
                // 0.475 where it is 1.
                d[0] = uint8_t(255 * std::clamp(dark + 0.2f * (1 - a), 0.0f, 1.0f));
                d[1] = 0;
                d[2] = uint8_t(255 * 0.03f);
                d[3] = uint8_t(255 * std::clamp(a, 0.0f, 1.0f));
            }
        });
        auto t = engine::Texture::Create(N, N, px.data(), true, false);
        t->SetAssetPath("Generated/Textures/BloodOverlay");
        return t;
    }();
    return tex;
}

std::shared_ptr<engine::Texture> SpriteAtlas::MenuBackgroundTexture() {
    static std::shared_ptr<engine::Texture> tex = [] {
        const int W = 512, H = 256;
        std::vector<uint8_t> px(size_t(W) * H * 4);
        // All are opaque, so Over() between them is a plain blend by its last argument.
        const Color top{0.05f, 0.09f, 0.22f, 1}, mid{0.36f, 0.30f, 0.45f, 1}, glow{0.98f, 0.62f, 0.32f, 1};
        const Color ground{0.10f, 0.10f, 0.14f, 1};
        ParallelFor(size_t(H), [&](size_t row) {
            int y = int(row);
            for (int x = 0; x < W; ++x) {
                float u = (x + 0.5f) / W, v = (y + 0.5f) / H;
                float horizon = 0.3f + 0.03f * (engine::PerlinNoise(u * 9.0f, 3.0f) - 0.5f) * 2.0f;
                Color c;
                if (v < horizon) {
                    c = ground;
                } else {
                    float t = (v - horizon) / (1 - horizon);
                    // Blends glow to mid over the lowest quarter of the sky, then mid to top. Both
                    // branches give exactly mid at t = 0.25, so no band shows.
                    c = t < 0.25f ? sdf::Over(mid, glow, 1.0f - t / 0.25f) : sdf::Over(top, mid, std::clamp(1.0f - (t - 0.25f) / 0.75f, 0.0f, 1.0f));
                    // Sun glow and two contrails.
                    float sun = glm::length(Vector2((u - 0.7f) * 2.0f, v - horizon));
                    // Doubling u matches the 2:1 texture and keeps the glow round. It is
                    // strongest, 0.6, on the horizon at u = 0.7 and gone 0.6 away.
                    c = sdf::Over(c, glow, std::clamp(0.6f - sun, 0.0f, 1.0f));
                    for (int k = 0; k < 2; ++k) {
                        float d = sdf::Segment({u * 2.0f, v}, {0.2f + 0.3f * k, 0.55f + 0.1f * k}, {1.6f, 0.9f - 0.05f * k}, 0.002f);
                        // Adds a halo to the thin line: at most 0.2, fading out at distance 0.02.
                        // On the line's centre the sum is about 0.96, so it stays below 1.
                        c = sdf::Over(c, {1, 0.95f, 0.9f, 0.6f}, sdf::Cover(d, 2.0f / H) + std::clamp(0.02f - d, 0.0f, 0.02f) * 10.0f);
                    }
                }
                uint8_t* d = &px[(size_t(y) * W + x) * 4];
                d[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255);
                d[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255);
                d[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255);
                d[3] = 255;
            }
        });
        auto t = engine::Texture::Create(W, H, px.data(), true, false);
        t->SetAssetPath("Generated/Textures/MenuBackground");
        return t;
    }();
    return tex;
}

} // namespace content
