#pragma once
// The second advertising network's SDK as the game sees it: a game id and
// named placements that the SDK caches by itself once started, and again
// after each show. Backed by the house-ad server. Listener calls are handed
// to the main thread and skipped for listeners removed in the meantime.

#include <functional>
#include <string>
#include <vector>

namespace placement_network {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class IListener {
public:
    virtual ~IListener() = default;
    virtual void OnReady(const std::string& placementId) = 0;
    virtual void OnDidError(const std::string& message) = 0;
    virtual void OnDidStart(const std::string& placementId) = 0;
    virtual void OnDidFinish(const std::string& placementId, ShowResult result) = 0;
};

// The placements the game id serves (the network's dashboard for a real
// game). Placements not listed are cached on first ask.
struct Configuration {
    std::vector<std::string> placements{"video", "rewardedVideo"};
    // Placements that play a rewarded video; the others are skippable.
    std::vector<std::string> rewardedPlacements{"rewardedVideo"};
};

void Configure(const Configuration& configuration);

// Starts the SDK and begins caching the configured placements. Starting
// again with the same id changes nothing.
void Initialize(const std::string& gameId, bool testMode);
bool IsInitialized();
bool IsReady(const std::string& placementId);
void Show(const std::string& placementId);
void Show(const std::string& placementId, const ShowOptions& options);
void AddListener(IListener* listener);
void RemoveListener(IListener* listener);

// Back to an SDK that was never started (tests).
void Reset();

} // namespace placement_network
