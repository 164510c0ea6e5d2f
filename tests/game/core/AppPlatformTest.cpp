#include <gtest/gtest.h>

#include "game/core/AppPlatform.h"

namespace {

// A browser counts as a phone or tablet only when the web start-up said the
// device is one; the flag means nothing to the native platforms.
TEST(AppPlatformTest, BrowserOnATouchDeviceIsMobile) {
    struct Case {
        AppPlatform::Kind kind;
        bool webTouchDevice;
        bool mobile;
    } cases[] = {{AppPlatform::Kind::Web, true, true},      {AppPlatform::Kind::Web, false, false},
                 {AppPlatform::Kind::Desktop, true, false}, {AppPlatform::Kind::Desktop, false, false},
                 {AppPlatform::Kind::Android, false, true}, {AppPlatform::Kind::IOS, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", touch device " << c.webTouchDevice);
        AppPlatform::Force(c.kind);
        AppPlatform::SetWebTouchDevice(c.webTouchDevice);
        EXPECT_EQ(AppPlatform::IsMobilePlatform(), c.mobile);
    }
    AppPlatform::SetWebTouchDevice(false);
    AppPlatform::ClearForced();
}

} // namespace
