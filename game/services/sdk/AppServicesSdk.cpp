/*
 * Stands in for an app-services SDK on the local machine: it checks a JSON configuration on a
 * worker thread, creates the default app and raises token and message events from Pump. The
 * project id flows from a successful check through the shared State into the app, so the check
 * should finish before the app is first asked for. State and the worker list each have their own
 * mutex, and callbacks run with neither held.
 */
#include "game/services/sdk/AppServicesSdk.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"

namespace app_services {

engine::CallbackList<const void*, const TokenReceivedEventArgs&> Messaging::TokenReceived;
engine::CallbackList<const void*, const MessageReceivedEventArgs&> Messaging::MessageReceived;

namespace {

constexpr const char* DEFAULT_CONFIGURATION = "Assets/AeroDuel/Services/AppServicesConfig";

struct State {
    std::mutex mutex;
    std::string configurationFile; // empty: the default
    std::string projectId;         // from the last successful check
    std::unique_ptr<App> app;
    std::string token;
    bool tokenDelivered = false;
    std::vector<Message> pendingMessages;
};

// Built on first use, which C++ guards against concurrent callers; access to the fields still
// needs the mutex inside.
State& S() {
    static State s;
    return s;
}

struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;
};

Workers& W() {
    static Workers w;
    return w;
}

// A registration token as the messaging service would issue it: long,
// random and unique to the install.
std::string NewToken() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char* HEX = "0123456789abcdef";
    std::string t = "local:";
    // The low four bits give an index from 0 to 15, so the token ends up 6 + 64 = 70 characters
    // long.
    for (int i = 0; i < 64; ++i) t += HEX[gen() & 15u];
    return t;
}

// Reads the configuration; logs what is wrong with it, naming the file.
DependencyStatus CheckConfiguration(const std::string& file, const std::string& shownName, std::string& projectId) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error("{0}: cannot open the app-services configuration file", shownName);
        return DependencyStatus::UnavailableMissingDependency;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value;
    // an exception escaping a worker thread would end the program.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("{0}: the app-services configuration is not a JSON object", shownName);
        return DependencyStatus::UnavailableInvalid;
    }
    for (const char* key : {"projectId", "applicationId", "senderId"}) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
            engine::Log::Error("{0}: {1}: missing or not a string", shownName, key);
            return DependencyStatus::UnavailableInvalid;
        }
    }
    // Written only after all three keys have passed, so a failed check leaves the caller's string
    // untouched.
    projectId = j["projectId"].get<std::string>();
    return DependencyStatus::Available;
}

} // namespace

namespace detail {
void RunOnWorker(std::function<void()> work) {
    Workers& w = W();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        try {
            // Passes a copy, so `work` is still intact for the direct call below if the thread
            // cannot start.
            w.threads.emplace_back(work);
            return;
        } catch (const std::system_error&) {
            // No thread could be started (the browser build has none).
        }
    }
    // Runs on the caller's thread, after the lock is released: `work` may call RunOnWorker again
    // through a continuation and would otherwise block on a mutex its own thread holds.
    work();
}
} // namespace detail

void SetConfigurationFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().configurationFile = file;
}

std::string ConfigurationFile() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().configurationFile.empty() ? std::string(DEFAULT_CONFIGURATION) : S().configurationFile;
}

Task<DependencyStatus> CheckAndFixDependenciesAsync() {
    // Paths are worked out here, on the caller's thread; the worker only reads the file.
    std::string path = ConfigurationFile();
    bool asset = path.rfind("Assets/", 0) == 0;
    std::string file = asset ? engine::AssetRegistry::FileOf(path) : path;
    std::string shown = engine::AssetRegistry::DisplayName(file);
    auto shared = std::make_shared<Task<DependencyStatus>::Shared>();
    detail::RunOnWorker([shared, file, shown] {
        std::string projectId;
        DependencyStatus status = CheckConfiguration(file, shown, projectId);
        if (status == DependencyStatus::Available) {
            // Stored before the task is marked complete, so a continuation that creates the
            // default app finds the id.
            std::lock_guard<std::mutex> lock(S().mutex);
            S().projectId = projectId;
        }
        std::function<void(const DependencyStatus&)> continuation;
        {
            // Completing the task and taking the continuation under one lock pairs with
            // ContinueWith: a continuation is either stored in time and run here, or sees
            // `completed` and gets its own worker. It is called after the lock ends because it may
            // query the same task.
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->result = status;
            shared->completed = true;
            continuation = std::move(shared->continuation);
        }
        shared->done.notify_all();
        if (continuation) continuation(status);
    });
    return Task<DependencyStatus>(shared);
}

App& CreateDefaultApp() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.app) {
        // The constructor is private and open to this function as a friend, which std::make_unique
        // could not use. The project id is copied once, so later checks do not change an existing
        // app.
        s.app.reset(new App());
        s.app->m_ProjectId = s.projectId;
        // Messaging registers at start; the token waits for a listener.
        s.token = NewToken();
        s.tokenDelivered = false;
    }
    return *s.app;
}

App& App::DefaultInstance() { return CreateDefaultApp(); }

bool App::HasDefaultInstance() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().app != nullptr;
}

void Messaging::DeliverLocalMessage(const Message& message) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Queued even when no app exists yet; the message stays until a Pump finds both an app and a
    // listener.
    S().pendingMessages.push_back(message);
}

// Collects what is due under the lock and raises it after release, since handlers may call SDK
// functions that take the same mutex.
void Pump() {
    State& s = S();
    const App* sender = nullptr;
    std::string token;
    std::vector<Message> messages;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.app) return;
        sender = s.app.get();
        if (!s.tokenDelivered && !s.token.empty() && Messaging::TokenReceived.HasSubscribers()) {
            s.tokenDelivered = true;
            token = s.token;
        }
        // The swap empties the queue, so a message delivered by a handler during this call waits
        // for the next Pump.
        if (Messaging::MessageReceived.HasSubscribers()) messages.swap(s.pendingMessages);
    }
    if (!token.empty()) Messaging::TokenReceived.Invoke(sender, TokenReceivedEventArgs{token});
    for (const Message& m : messages) Messaging::MessageReceived.Invoke(sender, MessageReceivedEventArgs{m});
}

void WaitForPendingWork() {
    // Repeats until the list is empty, because a worker being joined can start another through a
    // continuation. The joins happen outside the lock, which such a worker needs. A worker must
    // not call this, as it would join itself.
    for (;;) {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(W().mutex);
            threads.swap(W().threads);
        }
        if (threads.empty()) return;
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
}

void Reset() {
    // Comes before the lock below, which a running check needs to store its project id; a check
    // finishing later would write into the cleared state.
    WaitForPendingWork();
    Messaging::TokenReceived.Clear();
    Messaging::MessageReceived.Clear();
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.configurationFile.clear();
    s.projectId.clear();
    s.app.reset();
    s.token.clear();
    s.tokenDelivered = false;
    s.pendingMessages.clear();
}

} // namespace app_services
