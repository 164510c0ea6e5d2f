#pragma once
// Starts the app-services SDK before the first frame and subscribes to its
// push-messaging events, which the game only logs. The registration token
// is a secret of the install and is never written to the log.

#include "engine/core/Component.h"
#include "game/services/sdk/AppServicesSdk.h"

class AppServicesInit : public engine::Component {
    ENGINE_COMPONENT(AppServicesInit)
public:
    // Messaging handlers; they only log, so any thread may call them.
    static void OnTokenReceived(const void* sender, const app_services::TokenReceivedEventArgs& token);
    static void OnMessageReceived(const void* sender, const app_services::MessageReceivedEventArgs& e);

    // The name of a dependency status, as the error line shows it.
    static const char* StatusName(app_services::DependencyStatus status);

protected:
    void Awake() override;
    void Start() override;
};
