/*
 * Wraps ads of the house-ad server in objects with event lists: each load hands the server
 * callbacks that invoke the object's events directly, without the main-thread queue. An object
 * holds the id of its latest load, and IsLoaded, IsLoading and Show ask the server about that id.
 * Interstitials belong to whoever made them and end with Destroy, while the rewarded video is one
 * static object that Reset empties for reuse. Loading before Initialize logs a warning and goes
 * ahead.
 */
#include "game/services/sdk/UnitNetworkSdk.h"

#include "engine/core/Log.h"
#include "game/services/sdk/MainThread.h"

namespace unit_network {

using services_sdk::HouseAdKind;
using services_sdk::HouseAdNetwork;

namespace {
constexpr const char* NETWORK = "unit network";
std::string g_ApplicationId;
bool g_Initialized = false;

// A case-sensitive substring match: "unit-test-1" counts as a test unit, "Test" does not.
bool IsTestUnit(const std::string& unit) { return unit.find("test") != std::string::npos; }
} // namespace

void Initialize(const std::string& applicationId) {
    services_sdk::EnsurePump();
    if (applicationId.empty()) engine::Log::Warning("The unit ad network was started without an application id");
    if (g_Initialized && applicationId != g_ApplicationId)
        engine::Log::Info("The unit ad network switches to application id {0}", applicationId);
    g_ApplicationId = applicationId;
    g_Initialized = true;
}

bool IsInitialized() { return g_Initialized; }
const std::string& ApplicationId() { return g_ApplicationId; }

void Reset() {
    g_ApplicationId.clear();
    g_Initialized = false;
    RewardBasedVideoAd::Instance().Reset();
}

// ---- InterstitialAd ----

InterstitialAd::InterstitialAd(std::string adUnitId) : m_AdUnitId(std::move(adUnitId)) {}

// The server's callbacks capture this object, so its ad has to be cancelled before the memory
// goes.
InterstitialAd::~InterstitialAd() { Destroy(); }

void InterstitialAd::LoadAd(const AdRequest&) {
    if (m_Destroyed) {
        engine::Log::Error("An interstitial of unit \"{0}\" was loaded after it was destroyed", m_AdUnitId);
        return;
    }
    if (!g_Initialized) engine::Log::Warning("The unit ad network loads an interstitial before it was started");
    HouseAdNetwork& net = HouseAdNetwork::Get();
    // An ad still loading or waiting from an earlier call is given up here, so its events cannot
    // mix with those of the new load.
    if (m_Ad) net.Cancel(m_Ad);
    HouseAdNetwork::Callbacks cb;
    cb.loadFinished = [this](bool filled) {
        if (filled) OnAdLoaded.Invoke();
        else OnAdFailedToLoad.Invoke();
    };
    cb.opened = [this] { OnAdOpening.Invoke(); };
    cb.closed = [this] { OnAdClosed.Invoke(); };
    m_Ad = net.Load(HouseAdKind::Interstitial, NETWORK, m_AdUnitId, IsTestUnit(m_AdUnitId), std::move(cb));
}

bool InterstitialAd::IsLoaded() const { return !m_Destroyed && HouseAdNetwork::Get().IsLoaded(m_Ad); }
bool InterstitialAd::IsLoading() const { return !m_Destroyed && HouseAdNetwork::Get().IsLoading(m_Ad); }

void InterstitialAd::Show() {
    // Without a loaded ad this returns and raises no event, so a caller that waits for OnAdClosed
    // has to check IsLoaded first.
    if (!IsLoaded()) return;
    HouseAdNetwork::Get().Show(m_Ad);
}

void InterstitialAd::Destroy() {
    if (m_Destroyed) return;
    m_Destroyed = true;
    if (m_Ad) HouseAdNetwork::Get().Cancel(m_Ad);
    m_Ad = 0;
}

// ---- RewardBasedVideoAd ----

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd instance;
    return instance;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
    if (!g_Initialized) engine::Log::Warning("The unit ad network loads a rewarded video before it was started");
    HouseAdNetwork& net = HouseAdNetwork::Get();
    if (adUnitId == m_AdUnitId && (net.IsLoading(m_Ad) || net.IsLoaded(m_Ad))) return;
    // A video on screen still reports its reward and its close.
    bool onScreen = net.Current() && net.Current()->id == m_Ad;
    // An ad on screen is left alone although m_Ad is about to name the new load: its callbacks
    // capture this object rather than the id, so they still reach the subscribers.
    if (m_Ad && !onScreen) net.Cancel(m_Ad);
    m_AdUnitId = adUnitId;
    HouseAdNetwork::Callbacks cb;
    cb.loadFinished = [this](bool filled) {
        if (filled) OnAdLoaded.Invoke();
        else OnAdFailedToLoad.Invoke();
    };
    cb.opened = [this] { OnAdOpening.Invoke(); };
    cb.rewarded = [this] { OnAdRewarded.Invoke(Reward{"coins", 1.0}); };
    cb.closed = [this] { OnAdClosed.Invoke(); };
    m_Ad = net.Load(HouseAdKind::RewardedVideo, NETWORK, adUnitId, IsTestUnit(adUnitId), std::move(cb));
}

bool RewardBasedVideoAd::IsLoaded() const { return HouseAdNetwork::Get().IsLoaded(m_Ad); }
bool RewardBasedVideoAd::IsLoading() const { return HouseAdNetwork::Get().IsLoading(m_Ad); }

void RewardBasedVideoAd::Show() {
    if (!IsLoaded()) return;
    HouseAdNetwork::Get().Show(m_Ad);
}

void RewardBasedVideoAd::Reset() {
    if (m_Ad) HouseAdNetwork::Get().Cancel(m_Ad);
    m_Ad = 0;
    m_AdUnitId.clear();
    // The instance outlives the reset, so subscribers left in the lists would hear the events of
    // later loads.
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdRewarded.Clear();
    OnAdClosed.Clear();
}

} // namespace unit_network
