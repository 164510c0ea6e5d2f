#pragma once
// The entry point for the operating system's store-review prompt. Where the
// system has none (Android does nothing here; the desktop has no store) the
// game's own rate-us dialog stands in for it, once per install.

#include "engine/core/Component.h"

class iOSReviewRequest : public engine::Component {
    ENGINE_COMPONENT(iOSReviewRequest)
public:
    static void Request();
    // The same, as a button target.
    void RequestReview() { Request(); }
};
