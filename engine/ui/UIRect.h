#pragma once
// An axis-aligned rectangle in UI units: the local rect of a UI element
// (origin at its pivot) and other 2D boxes of the UI.

#include "engine/math/Types.h"

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static Rect MinMax(const Vector2& mn, const Vector2& mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

    Vector2 Position() const { return {x, y}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    // Inclusive of the edges; works for negative sizes too.
    bool Contains(const Vector2& p) const {
        float x0 = width >= 0 ? x : x + width, x1 = width >= 0 ? x + width : x;
        float y0 = height >= 0 ? y : y + height, y1 = height >= 0 ? y + height : y;
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
