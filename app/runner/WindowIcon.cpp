#include "app/runner/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace aeroduel {

namespace {

struct P {
    float x, y;
};

// Even-odd rule point-in-polygon.
bool Inside(const P* poly, int n, float x, float y) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// The jet in unit coordinates (0..1, y down), nose up: a delta wing,
// tailplanes and a slim fuselage.
bool Jet(float x, float y) {
    static const P wing[] = {{0.50f, 0.28f}, {0.86f, 0.66f}, {0.86f, 0.70f}, {0.14f, 0.70f}, {0.14f, 0.66f}};
    static const P tail[] = {{0.50f, 0.64f}, {0.68f, 0.82f}, {0.68f, 0.85f}, {0.32f, 0.85f}, {0.32f, 0.82f}};
    const float dx = (x - 0.5f) / 0.055f, dy = (y - 0.52f) / 0.36f;
    const bool body = dx * dx + dy * dy <= 1.0f && y < 0.86f;
    return body || Inside(wing, 5, x, y) || Inside(tail, 5, x, y);
}

} // namespace

std::vector<unsigned char> DrawWindowIcon(int size) {
    size = std::max(size, 1);
    std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4, 0);
    const int SS = 4; // samples per pixel side, for smooth edges
    for (int py = 0; py < size; ++py) {
        for (int pxl = 0; pxl < size; ++pxl) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < SS; ++sy) {
                for (int sx = 0; sx < SS; ++sx) {
                    const float x = (pxl + (sx + 0.5f) / SS) / size;
                    const float y = (py + (sy + 0.5f) / SS) / size;
                    const float cx = x - 0.5f, cy = y - 0.5f;
                    const float d = std::sqrt(cx * cx + cy * cy);
                    if (d > 0.48f) continue; // outside the roundel: transparent
                    float cr, cg, cb;
                    if (d > 0.44f) { // a pale rim
                        cr = 0.85f, cg = 0.90f, cb = 0.95f;
                    } else if (Jet(x, y)) {
                        cr = 0.96f, cg = 0.97f, cb = 0.98f;
                    } else { // dusk sky: deep blue above, warm near the horizon
                        const float t = std::clamp(y, 0.0f, 1.0f);
                        cr = 0.08f + 0.75f * t * t, cg = 0.16f + 0.30f * t * t, cb = 0.38f - 0.10f * t;
                    }
                    // The afterburner's glow behind the jet.
                    const float fx = (x - 0.5f) / 0.05f, fy = (y - 0.91f) / 0.05f;
                    if (fx * fx + fy * fy <= 1.0f) cr = 1.0f, cg = 0.62f, cb = 0.18f;
                    r += cr, g += cg, b += cb, a += 1.0f;
                }
            }
            const float n = SS * SS;
            unsigned char* o = &px[(static_cast<size_t>(py) * size + pxl) * 4];
            // Colour of the covered samples, coverage as alpha.
            const float cover = a > 0 ? a : 1.0f;
            o[0] = static_cast<unsigned char>(std::lround(255.0f * r / cover));
            o[1] = static_cast<unsigned char>(std::lround(255.0f * g / cover));
            o[2] = static_cast<unsigned char>(std::lround(255.0f * b / cover));
            o[3] = static_cast<unsigned char>(std::lround(255.0f * a / n));
        }
    }
    return px;
}

} // namespace aeroduel
