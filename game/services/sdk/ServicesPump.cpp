// The services' place in the frame: early in each frame (before any
// component's step) the house-ad server advances its loads by real time,
// the app services raise due events, and the queue of SDK events is run on
// the main thread.

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/services/sdk/AppServicesSdk.h"
#include "game/services/sdk/HouseAdNetwork.h"
#include "game/services/sdk/MainThread.h"

namespace services_sdk {

namespace detail {
void SetMainThread();
}

namespace {
class ServicesPump : public engine::EngineModule {
public:
    ~ServicesPump() override {
        // The SDKs' workers touch no game state, but must not outlive the run.
        app_services::WaitForPendingWork();
        MainThread::Clear();
    }
    void BeginFrame() override {
        HouseAdNetwork::Get().Advance(engine::Time::UnscaledDeltaTime());
        app_services::Pump();
        MainThread::Drain();
    }
};
} // namespace

void EnsurePump() {
    engine::Engine* e = engine::Engine::Current();
    if (!e || e->GetModule<ServicesPump>()) return;
    detail::SetMainThread();
    e->AddModule(std::make_unique<ServicesPump>());
}

} // namespace services_sdk
