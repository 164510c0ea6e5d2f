#pragma once
// The ad server that stands in for both advertising networks on this
// machine: nothing goes over a network. Ads "load" after a simulated delay
// of real time and are filled at a set rate; a loaded ad is shown once, by
// the on-screen presenter (the house-ad overlay), which reports the reward
// and the close. Both networks' SDK layers are built on it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Random.h"

namespace services_sdk {

enum class HouseAdKind { Interstitial, RewardedVideo };

struct HouseAdSettings {
    float loadDelay = 1.5f;           // real seconds a load takes
    float fillRate = 0.9f;            // chance that a load brings an ad, 0..1
    float closeButtonDelay = 3.0f;    // seconds before an interstitial can be closed
    float rewardedVideoSeconds = 6.0f; // length of a rewarded video
};

// What a presenter is asked to put on screen.
struct HouseAdShow {
    uint64_t id = 0;
    HouseAdKind kind = HouseAdKind::Interstitial;
    std::string network; // which SDK asked (for the overlay's small print)
    std::string unit;    // ad-unit id or placement
    bool test = false;   // a test unit or test mode: the ad says so
    int creative = 0;    // which house creative to show
};

// Puts house ads on screen. It reports back through HouseAdNetwork::Rewarded
// and HouseAdNetwork::Closed with the show's id.
class IHouseAdPresenter {
public:
    virtual ~IHouseAdPresenter() = default;
    virtual void Present(const HouseAdShow& show) = 0;
};

class HouseAdNetwork {
public:
    using AdId = uint64_t;

    // What an SDK layer hears about one ad. Any of them may be empty.
    struct Callbacks {
        std::function<void(bool filled)> loadFinished;
        std::function<void()> opened;
        std::function<void()> rewarded;
        std::function<void()> closed;
    };

    static HouseAdNetwork& Get();

    HouseAdSettings settings;

    // Starts loading an ad for a unit; its callbacks run on the main thread.
    AdId Load(HouseAdKind kind, const std::string& network, const std::string& unit, bool test, Callbacks callbacks);
    // Forgets an ad, loading or loaded; its callbacks never run again.
    void Cancel(AdId id);
    bool IsLoading(AdId id) const;
    bool IsLoaded(AdId id) const;
    // Puts a loaded ad on screen. False (nothing shown) when it is not
    // loaded or another ad is on screen. Without a presenter the ad opens
    // and closes at once, so the SDK layers still see a complete show.
    bool Show(AdId id);
    bool IsShowing() const { return m_Showing.id != 0; }
    // The ad on screen, or null.
    const HouseAdShow* Current() const { return m_Showing.id ? &m_Showing : nullptr; }

    // Reports of the presenter.
    void Rewarded(uint64_t showId);
    void Closed(uint64_t showId);

    void SetPresenter(IHouseAdPresenter* presenter);
    // Removes the presenter if it is the one set.
    void ClearPresenter(IHouseAdPresenter* presenter);

    // Advances the loads by real time (the frame pump calls it).
    void Advance(float realSeconds);

    // Counters for diagnostics and tests.
    int LoadsStarted() const { return m_LoadsStarted; }
    int ShowsStarted() const { return m_ShowsStarted; }
    int NumberOfCreatives() const { return CREATIVES; }

    // Back to a fresh server with default settings (tests).
    void Reset();
    void SetSeed(uint32_t seed) { m_Rng.InitState(seed); }

private:
    static constexpr int CREATIVES = 3;

    enum class State { Loading, Loaded };
    struct Ad {
        AdId id = 0;
        HouseAdKind kind = HouseAdKind::Interstitial;
        std::string network, unit;
        bool test = false;
        State state = State::Loading;
        float remaining = 0.0f;
        Callbacks callbacks;
    };
    void Erase(AdId id);
    Ad* Find(AdId id);
    const Ad* Find(AdId id) const;

    std::vector<Ad> m_Ads;
    HouseAdShow m_Showing;
    Callbacks m_ShowingCallbacks;
    IHouseAdPresenter* m_Presenter = nullptr;
    engine::Rng m_Rng{0xADADu};
    AdId m_NextId = 1;
    int m_LoadsStarted = 0;
    int m_ShowsStarted = 0;
    bool m_WarnedNoPresenter = false;
};

} // namespace services_sdk
