/*
 * Simulates an ad network in memory. Load queues an ad with a countdown, Advance runs the
 * countdowns and decides whether each finished load is filled, and Show moves a loaded ad to the
 * single on-screen slot and hands it to the presenter. The presenter answers through Rewarded and
 * Closed with the id of that show. Loads finish only while Advance is being called.
 */
#include "game/services/sdk/HouseAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace services_sdk {

HouseAdNetwork& HouseAdNetwork::Get() {
    static HouseAdNetwork network;
    return network;
}

// The pointer leads into m_Ads, so use it only until an ad is added or erased.
HouseAdNetwork::Ad* HouseAdNetwork::Find(AdId id) {
    for (Ad& a : m_Ads)
        if (a.id == id) return &a;
    return nullptr;
}

const HouseAdNetwork::Ad* HouseAdNetwork::Find(AdId id) const {
    for (const Ad& a : m_Ads)
        if (a.id == id) return &a;
    return nullptr;
}

HouseAdNetwork::AdId HouseAdNetwork::Load(HouseAdKind kind, const std::string& network, const std::string& unit,
                                          bool test, Callbacks callbacks) {
    Ad ad;
    ad.id = m_NextId++;
    ad.kind = kind;
    ad.network = network;
    ad.unit = unit;
    ad.test = test;
    // A negative delay counts as zero, and even then the load finishes in the next Advance, not
    // inside this call.
    ad.remaining = std::max(0.0f, settings.loadDelay);
    ad.callbacks = std::move(callbacks);
    m_Ads.push_back(std::move(ad));
    ++m_LoadsStarted;
    return m_Ads.back().id;
}

void HouseAdNetwork::Erase(AdId id) {
    m_Ads.erase(std::remove_if(m_Ads.begin(), m_Ads.end(), [id](const Ad& a) { return a.id == id; }), m_Ads.end());
}

void HouseAdNetwork::Cancel(AdId id) {
    Erase(id);
    // An ad cancelled on screen stays there until closed, but tells no one.
    if (m_Showing.id == id) m_ShowingCallbacks = {};
}

bool HouseAdNetwork::IsLoading(AdId id) const {
    const Ad* a = Find(id);
    return a && a->state == State::Loading;
}

bool HouseAdNetwork::IsLoaded(AdId id) const {
    const Ad* a = Find(id);
    return a && a->state == State::Loaded;
}

bool HouseAdNetwork::Show(AdId id) {
    Ad* a = Find(id);
    if (!a || a->state != State::Loaded) return false;
    if (IsShowing()) {
        engine::Log::Warning("An ad is already on screen; the {0} ad for \"{1}\" is kept for later", a->network,
                             a->unit);
        return false;
    }
    m_Showing = HouseAdShow{id, a->kind, a->network, a->unit, a->test, m_ShowsStarted % CREATIVES};
    // Taken before Erase, which removes the entry that `a` points to.
    m_ShowingCallbacks = std::move(a->callbacks);
    Erase(id); // an ad is shown once; the show keeps its callbacks
    ++m_ShowsStarted;
    if (m_ShowingCallbacks.opened) m_ShowingCallbacks.opened();
    if (m_Presenter) {
        m_Presenter->Present(m_Showing);
    } else {
        if (!m_WarnedNoPresenter) {
            m_WarnedNoPresenter = true;
            engine::Log::Warning("No house-ad overlay is open: ads close as soon as they open");
        }
        // The closed callback has already run by the time Show returns true on this path.
        Closed(m_Showing.id);
    }
    return true;
}

void HouseAdNetwork::Rewarded(uint64_t showId) {
    // Id 0 stands for no show, and a report about an earlier show no longer matches, so both are
    // ignored.
    if (showId == 0 || showId != m_Showing.id) return;
    if (m_ShowingCallbacks.rewarded) m_ShowingCallbacks.rewarded();
}

void HouseAdNetwork::Closed(uint64_t showId) {
    if (showId == 0 || showId != m_Showing.id) return;
    // The slot is emptied before the callback runs; a handler that shows another ad would
    // otherwise have its new show wiped.
    Callbacks callbacks = std::move(m_ShowingCallbacks);
    m_ShowingCallbacks = {};
    m_Showing = HouseAdShow{};
    if (callbacks.closed) callbacks.closed();
}

void HouseAdNetwork::SetPresenter(IHouseAdPresenter* presenter) { m_Presenter = presenter; }

void HouseAdNetwork::ClearPresenter(IHouseAdPresenter* presenter) {
    // A presenter that has already been replaced cannot remove its successor.
    if (m_Presenter != presenter) return;
    m_Presenter = nullptr;
    // The ad on screen goes with its presenter; its SDK hears of the close.
    if (IsShowing()) Closed(m_Showing.id);
}

void HouseAdNetwork::Advance(float realSeconds) {
    // Written as a negated test so that NaN becomes zero too, not just negative time.
    if (!(realSeconds > 0.0f)) realSeconds = 0.0f;
    // Callbacks may load or cancel ads: collect the finished loads first.
    std::vector<AdId> finished;
    for (Ad& a : m_Ads) {
        if (a.state != State::Loading) continue;
        a.remaining -= realSeconds;
        if (a.remaining <= 0.0f) finished.push_back(a.id);
    }
    for (AdId id : finished) {
        // Looked up afresh, since a callback earlier in this loop may have cancelled the ad or
        // changed m_Ads.
        Ad* a = Find(id);
        if (!a) continue;
        float fill = std::clamp(settings.fillRate, 0.0f, 1.0f);
        // Rates of 1 and 0 are settled without a random draw; at 0.25 a draw of 0.2 fills and 0.3
        // does not.
        bool filled = fill >= 1.0f || (fill > 0.0f && m_Rng.Value() < fill);
        // Copied because Erase destroys the ad that holds it.
        std::function<void(bool)> done = a->callbacks.loadFinished;
        if (filled) a->state = State::Loaded;
        else Erase(id);
        if (done) done(filled);
    }
}

void HouseAdNetwork::Reset() {
    // Ads and any current show are dropped without calling their callbacks.
    m_Ads.clear();
    m_Showing = HouseAdShow{};
    m_ShowingCallbacks = {};
    m_Presenter = nullptr;
    settings = HouseAdSettings{};
    // The fixed seed makes fill decisions repeat in the same order after each reset.
    m_Rng.InitState(0xADADu);
    m_NextId = 1;
    m_LoadsStarted = 0;
    m_ShowsStarted = 0;
    m_WarnedNoPresenter = false;
}

} // namespace services_sdk
