// The window icon drawn in code: a round badge with the jet on it, clear
// outside the badge, and the same pixels every time.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/runner/WindowIcon.h"
#include "engine/render/Image.h"

namespace {

TEST(WindowIcon, ARoundBadgeWithAWhiteJet) {
    const int size = 64;
    const std::vector<unsigned char> px = aeroduel::DrawWindowIcon(size);
    ASSERT_EQ(px.size(), size_t(size * size * 4));
    auto at = [&](int x, int y) { return &px[size_t((y * size + x) * 4)]; };
    // Corners clear, the badge opaque.
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) EXPECT_EQ(at(x, y)[3], 0);
    EXPECT_EQ(at(size / 2, size / 8)[3], 255);
    // The fuselage in the middle is near white; the sky beside the nose is blue.
    const unsigned char* body = at(size / 2, size / 2);
    EXPECT_GT(body[0], 230);
    EXPECT_GT(body[2], 230);
    const unsigned char* sky = at(size / 4, size / 4);
    EXPECT_GT(sky[2], sky[0]);
    EXPECT_EQ(aeroduel::DrawWindowIcon(size), px);
    EXPECT_EQ(aeroduel::DrawWindowIcon(0).size(), 4u) << "a size below one gives one pixel";
    if (const char* out = std::getenv("AERODUEL_ICON_PNG")) engine::WritePng(out, size, size, px);
}

} // namespace
