// SDK events raised on a thread of the SDK's own reach the game only on the
// main thread, in the next frame, and only while their component lives.
#include <atomic>
#include <thread>

#include "tests/game/services/ServicesTestSupport.h"

using namespace engine;
using services_test::ServicesTest;

namespace {

class HandOffProbe : public Component {
    ENGINE_COMPONENT(HandOffProbe)
public:
    int calls = 0;
    std::thread::id thread;
    void Closed() {
        ++calls;
        thread = std::this_thread::get_id();
    }
};

class CountingListener : public placement_network::IListener {
public:
    int calls = 0;
    void OnReady(const std::string&) override { ++calls; }
    void OnDidError(const std::string&) override { ++calls; }
    void OnDidStart(const std::string&) override { ++calls; }
    void OnDidFinish(const std::string&, placement_network::ShowResult) override { ++calls; }
};

using SdkHandOffTest = ServicesTest;

TEST_F(SdkHandOffTest, EventsFromAnSdkThreadRunOnTheMainThreadInTheNextFrame) {
    Services s = MakeServices({}, {RewardedAdType::UNIT_NETWORK});
    auto* probe = s.object->AddComponent<HandOffProbe>();
    auto& video = unit_network::RewardBasedVideoAd::Instance();
    video.OnAdClosed.Add(services_sdk::OnMainThread(probe, &HandOffProbe::Closed));
    w.Step();

    std::atomic<bool> flagSeenOnSdkThread{true};
    std::thread sdk([&] {
        video.OnAdRewarded.Invoke(unit_network::Reward{"coins", 1.0});
        flagSeenOnSdkThread = s.unit->isCompletedRewardedVideo;
        video.OnAdClosed.Invoke();
    });
    sdk.join();
    EXPECT_FALSE(flagSeenOnSdkThread);
    EXPECT_FALSE(s.unit->isCompletedRewardedVideo);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_EQ(services_sdk::MainThread::PendingCount(), 3u);

    w.Step();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->thread, std::this_thread::get_id());
    // Rewarded, then closed: set and cleared in order, and the next video is on its way.
    EXPECT_FALSE(s.unit->isCompletedRewardedVideo);
    EXPECT_TRUE(video.IsLoading());
    EXPECT_EQ(services_sdk::MainThread::PendingCount(), 0u);
}

TEST_F(SdkHandOffTest, EventsForComponentsOrListenersGoneBeforeTheFrameAreDropped) {
    SceneObject* o = w.Create("Probe");
    auto* probe = o->AddComponent<HandOffProbe>();
    auto handler = services_sdk::OnMainThread(probe, &HandOffProbe::Closed);
    Scene::Destroy(o);
    w.Step();
    ASSERT_FALSE(Alive(probe));
    std::thread([&] { handler(); }).join();
    w.Step(); // the queued call finds its component gone and is dropped
    EXPECT_EQ(services_sdk::MainThread::PendingCount(), 0u);

    CountingListener listener;
    services_sdk::HouseAdNetwork::Get().settings.fillRate = 1.0f;
    placement_network::Configure({{"video"}, {}});
    placement_network::Initialize("game", false);
    placement_network::AddListener(&listener);
    w.Run(2.0f); // the placement caches and reports it is ready
    EXPECT_EQ(listener.calls, 1);
    placement_network::Show("video");
    placement_network::RemoveListener(&listener);
    w.Step(2);
    EXPECT_EQ(listener.calls, 1);
}

} // namespace
