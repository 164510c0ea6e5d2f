/*
 * Keeps one ad cached per placement on top of the house-ad server and turns the server's callbacks
 * into listener calls and a show result. Initialize starts a load for each configured placement; a
 * load without fill, a finished show or a readiness check on an empty placement starts the next
 * through Cache. Listener calls and result callbacks go through the main-thread queue, so they run
 * after the call that caused them has returned. The shared state has no lock and belongs to the
 * main thread.
 */
#include "game/services/sdk/PlacementNetworkSdk.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "game/services/sdk/HouseAdNetwork.h"
#include "game/services/sdk/MainThread.h"

namespace placement_network {

using services_sdk::HouseAdKind;
using services_sdk::HouseAdNetwork;
using services_sdk::MainThread;

namespace {
constexpr const char* NETWORK = "placement network";

struct Placement {
    HouseAdNetwork::AdId ad = 0;
    bool rewarded = false;
    bool showing = false;
    bool earned = false;
    std::function<void(ShowResult)> resultCallback;
};

struct State {
    Configuration configuration;
    std::string gameId;
    bool initialized = false;
    bool testMode = false;
    std::map<std::string, Placement> placements;
    std::vector<IListener*> listeners;
};

State& S() {
    static State s;
    return s;
}

bool Listening(IListener* l) {
    const auto& ls = S().listeners;
    return std::find(ls.begin(), ls.end(), l) != ls.end();
}

// Calls every listener of the moment on the main thread, if it still listens then.
void Notify(std::function<void(IListener&)> call) {
    for (IListener* l : S().listeners)
        MainThread::Post([l, call] {
            if (Listening(l)) call(*l);
        });
}

void Cache(const std::string& id);

// Creates the entry on first ask and fixes there whether it is rewarded; a later Configure does
// not change existing entries. References stay valid while other placements are added, because
// std::map does not move its nodes.
Placement& Get(const std::string& id) {
    auto it = S().placements.find(id);
    if (it != S().placements.end()) return it->second;
    const auto& rewarded = S().configuration.rewardedPlacements;
    Placement p;
    p.rewarded = std::find(rewarded.begin(), rewarded.end(), id) != rewarded.end();
    return S().placements.emplace(id, p).first->second;
}

void Finish(const std::string& id) {
    Placement& p = Get(id);
    // A skippable video counts as watched when closed; a rewarded one only when it ran to its end.
    ShowResult result = !p.rewarded || p.earned ? ShowResult::Finished : ShowResult::Skipped;
    // Taken out before Cache runs, so the next show starts with an empty slot; a moved-from
    // std::function has no specified content, hence the explicit null.
    std::function<void(ShowResult)> callback = std::move(p.resultCallback);
    p.resultCallback = nullptr;
    p.showing = false;
    Notify([id, result](IListener& l) { l.OnDidFinish(id, result); });
    if (callback) MainThread::Post([callback, result] { callback(result); });
    if (S().initialized) Cache(id); // the next ad of the placement
}

void Cache(const std::string& id) {
    Placement& p = Get(id);
    HouseAdNetwork& net = HouseAdNetwork::Get();
    // While an ad is loading or waiting, further requests change nothing, which lets IsReady call
    // this on each poll.
    if (net.IsLoading(p.ad) || net.IsLoaded(p.ad)) return;
    HouseAdNetwork::Callbacks cb;
    // The callbacks carry the id and look the placement up when they run, so they hold no
    // reference into a map that Reset replaces.
    cb.loadFinished = [id](bool filled) {
        if (filled) {
            Notify([id](IListener& l) { l.OnReady(id); });
            return;
        }
        // No fill: the SDK tries again by itself.
        if (S().initialized) Cache(id);
    };
    cb.opened = [id] { Notify([id](IListener& l) { l.OnDidStart(id); }); };
    cb.rewarded = [id] { Get(id).earned = true; };
    cb.closed = [id] { Finish(id); };
    p.ad = net.Load(p.rewarded ? HouseAdKind::RewardedVideo : HouseAdKind::Interstitial, NETWORK, id, S().testMode,
                    std::move(cb));
}

void ShowPlacement(const std::string& id, std::function<void(ShowResult)> callback) {
    if (!S().initialized) {
        Notify([](IListener& l) { l.OnDidError("The placement ad network was not started"); });
        if (callback) MainThread::Post([callback] { callback(ShowResult::Failed); });
        return;
    }
    Placement& p = Get(id);
    HouseAdNetwork& net = HouseAdNetwork::Get();
    if (p.showing || !net.IsLoaded(p.ad)) {
        // Shown without a readiness check: a failed show, and the placement caches again.
        Notify([id](IListener& l) { l.OnDidError("Placement " + id + " is not ready"); });
        if (callback) MainThread::Post([callback] { callback(ShowResult::Failed); });
        if (!p.showing) Cache(id);
        return;
    }
    HouseAdNetwork::AdId ad = p.ad;
    // The slot is emptied and the show state set before Show, because without a presenter the ad
    // opens and closes inside that call: Finish then already needs the result callback, and Cache
    // stores the id of the next load in p.ad, which clearing it afterwards would lose.
    p.ad = 0;
    p.showing = true;
    p.earned = false;
    p.resultCallback = std::move(callback);
    if (!net.Show(ad)) {
        // Another ad is on screen: this one stays cached for later.
        p.ad = ad;
        p.showing = false;
        std::function<void(ShowResult)> failed = std::move(p.resultCallback);
        p.resultCallback = nullptr;
        Notify([id](IListener& l) { l.OnDidError("Placement " + id + " could not be shown while another ad is on screen"); });
        if (failed) MainThread::Post([failed] { failed(ShowResult::Failed); });
    }
}

} // namespace

// Belongs before Initialize, which walks the placement list; a repeat start with the same id and
// mode returns before that walk.
void Configure(const Configuration& configuration) { S().configuration = configuration; }

void Initialize(const std::string& gameId, bool testMode) {
    services_sdk::EnsurePump();
    State& s = S();
    if (gameId.empty()) engine::Log::Warning("The placement ad network was started without a game id");
    if (s.initialized && s.gameId == gameId && s.testMode == testMode) return;
    s.gameId = gameId;
    s.testMode = testMode;
    s.initialized = true;
    for (const std::string& id : s.configuration.placements) Cache(id);
}

bool IsInitialized() { return S().initialized; }

bool IsReady(const std::string& placementId) {
    if (!S().initialized) return false;
    Placement& p = Get(placementId);
    if (HouseAdNetwork::Get().IsLoaded(p.ad)) return true;
    Cache(placementId);
    return false;
}

void Show(const std::string& placementId) { ShowPlacement(placementId, nullptr); }
void Show(const std::string& placementId, const ShowOptions& options) {
    ShowPlacement(placementId, options.resultCallback);
}

void AddListener(IListener* listener) {
    if (!listener || Listening(listener)) return;
    S().listeners.push_back(listener);
}

void RemoveListener(IListener* listener) {
    auto& ls = S().listeners;
    ls.erase(std::remove(ls.begin(), ls.end(), listener), ls.end());
}

void Reset() {
    State& s = S();
    // Cached loads are cancelled while their ids are still known; the assignment below then drops
    // configuration, listeners and placements together.
    for (auto& [id, p] : s.placements)
        if (p.ad) HouseAdNetwork::Get().Cancel(p.ad);
    s = State{};
}

} // namespace placement_network
