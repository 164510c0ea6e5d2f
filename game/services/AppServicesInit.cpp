/*
 * Brings up the app-services SDK in two steps: Awake makes sure the main-thread pump exists, then
 * Start checks the dependencies asynchronously. Only an Available result creates the default app
 * and subscribes the two message handlers; any other status is logged and messaging stays off.
 */
#include "game/services/AppServicesInit.h"

#include "engine/core/Log.h"
#include "game/services/sdk/MainThread.h"

using namespace app_services;

// Without a default label, compilers can warn when a new status is not handled. A number outside
// the enum ends up as "Unknown".
const char* AppServicesInit::StatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissingDependency: return "UnavailableMissingDependency";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

void AppServicesInit::Awake() { services_sdk::EnsurePump(); }

void AppServicesInit::Start() {
    // The continuation runs on a worker thread: it only calls the SDK and logs.
    CheckAndFixDependenciesAsync().ContinueWith([](const DependencyStatus& status) {
        if (status == DependencyStatus::Available) {
            // The app is created before the messaging events are used. The handlers are static and
            // nothing here captures this component, so a late result does not depend on it still
            // existing.
            App::DefaultInstance();
            Messaging::TokenReceived.Add(&AppServicesInit::OnTokenReceived);
            Messaging::MessageReceived.Add(&AppServicesInit::OnMessageReceived);
        } else {
            engine::Log::Error("Could not resolve all app services dependencies: {0} ({1})", StatusName(status),
                               static_cast<int>(status));
        }
    });
}

void AppServicesInit::OnTokenReceived(const void*, const TokenReceivedEventArgs&) {
    engine::Log::Info("Received a registration token for push messages");
}

void AppServicesInit::OnMessageReceived(const void*, const MessageReceivedEventArgs& e) {
    engine::Log::Info("Received a new message from: " + e.message.From);
}
