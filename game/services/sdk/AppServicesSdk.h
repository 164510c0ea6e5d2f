#pragma once
// The app-services SDK as the game sees it: an asynchronous check of the
// SDK's dependencies (here: its configuration file), the default app
// instance, and push messaging with its registration-token and message
// events. Nothing leaves the machine: the messaging service registers
// locally and only delivers messages handed to it on this machine.
//
// Threads: the dependency check and its continuation run on a worker
// thread; the messaging events are raised on the main thread (the frame
// pump), so their handlers may be called at any frame. The registration
// token is a secret of the install: the SDK never writes it to the log.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Event.h"

namespace app_services {

enum class DependencyStatus : int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissingDependency = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// The outcome of a background operation, with one continuation.
template <class T>
class Task {
public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool completed = false;
        T result{};
        std::function<void(const T&)> continuation;
    };

    Task() = default;
    explicit Task(std::shared_ptr<Shared> s) : m_Shared(std::move(s)) {}

    bool IsValid() const { return m_Shared != nullptr; }
    bool IsCompleted() const;
    // Waits for the result.
    T Result() const;
    // Runs `continuation` with the result on a worker thread once the task
    // has completed (at once on a fresh worker when it already has).
    void ContinueWith(std::function<void(const T&)> continuation) const;

private:
    std::shared_ptr<Shared> m_Shared;
};

// Checks (and would fix) what the SDK needs. The configuration file is read
// on a worker thread.
Task<DependencyStatus> CheckAndFixDependenciesAsync();

// The SDK's configuration file (a JSON object with "projectId",
// "applicationId" and "senderId"); the default is the game's own under
// assets. Tests point it elsewhere.
void SetConfigurationFile(const std::string& file);
std::string ConfigurationFile();

class App {
public:
    // The default app; the first call starts the SDK (and its messaging
    // registration). Safe from any thread.
    static App& DefaultInstance();
    // Whether DefaultInstance has been called in this run.
    static bool HasDefaultInstance();

    const std::string& ProjectId() const { return m_ProjectId; }

private:
    App() = default;
    std::string m_ProjectId;
    friend App& CreateDefaultApp();
};

struct TokenReceivedEventArgs {
    std::string Token;
};

struct Message {
    std::string From;
    std::string MessageId;
    std::map<std::string, std::string> Data;
};

struct MessageReceivedEventArgs {
    Message message;
};

class Messaging {
public:
    // Raised once a token is known and someone listens (and again if it changes).
    static engine::CallbackList<const void*, const TokenReceivedEventArgs&> TokenReceived;
    static engine::CallbackList<const void*, const MessageReceivedEventArgs&> MessageReceived;

    // Hands a message to the local messaging service, from any thread; it
    // is raised on the main thread once the app has started.
    static void DeliverLocalMessage(const Message& message);
};

// Raises due messaging events (the frame pump calls it; main thread).
void Pump();
// Waits for the SDK's worker threads (engine shutdown, tests).
void WaitForPendingWork();
// Back to an SDK that was never started (tests): waits for the workers,
// drops subscribers, the app and the token.
void Reset();

namespace detail {
// Runs `work` on a worker thread that WaitForPendingWork joins.
void RunOnWorker(std::function<void()> work);
} // namespace detail

template <class T>
bool Task<T>::IsCompleted() const {
    if (!m_Shared) return false;
    std::lock_guard<std::mutex> lock(m_Shared->mutex);
    return m_Shared->completed;
}

template <class T>
T Task<T>::Result() const {
    if (!m_Shared) return T{};
    std::unique_lock<std::mutex> lock(m_Shared->mutex);
    m_Shared->done.wait(lock, [&] { return m_Shared->completed; });
    return m_Shared->result;
}

template <class T>
void Task<T>::ContinueWith(std::function<void(const T&)> continuation) const {
    if (!m_Shared || !continuation) return;
    std::shared_ptr<Shared> s = m_Shared;
    bool runNow = false;
    T result{};
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->completed) {
            runNow = true;
            result = s->result;
        } else {
            s->continuation = std::move(continuation);
        }
    }
    if (runNow) detail::RunOnWorker([continuation, result] { continuation(result); });
}

} // namespace app_services
