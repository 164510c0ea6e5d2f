// Start-up of the app services: the dependency check on a worker thread,
// messaging subscribed only when available, the token kept out of the log.
#include <fstream>
#include <thread>

#include "game/services/AppServicesInit.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace engine;
using services_test::ServicesTest;

namespace {

// Runs the start-up of the app services with different configuration files and checks what gets
// logged and subscribed. WriteConfig or SetConfigurationFile has to come before Start, because the
// check reads the file then. Start adds the component, waits for the worker and runs frames in
// which its result reaches the main thread. A LogCapture opened beforehand then holds the messages
// to compare.
class AppServicesTest : public ServicesTest {
protected:
    std::string WriteConfig(const std::string& text) {
        std::string file = (m_Dir / "services.json").string();
        // The unnamed stream is destroyed at the end of this statement, so the file is written and
        // closed before the services are pointed at it.
        std::ofstream(file) << text;
        app_services::SetConfigurationFile(file);
        return file;
    }
    // Starts the services and lets the check, its continuation and the first messaging events happen.
    void Start() {
        w.Create("AppServices")->AddComponent<AppServicesInit>();
        w.Step();
        // Without this wait the two steps below could pass before the worker is done, and the
        // outcome would depend on thread timing.
        app_services::WaitForPendingWork();
        w.Step(2);
    }
};

const char* GOOD = R"({"projectId": "p", "applicationId": "a", "senderId": "s"})";

TEST_F(AppServicesTest, AvailableServicesLogThatATokenCameButNeverTheToken) {
    WriteConfig(GOOD);
    std::string token;
    std::thread::id continuationThread;
    app_services::CheckAndFixDependenciesAsync().ContinueWith(
        [&](const app_services::DependencyStatus&) { continuationThread = std::this_thread::get_id(); });
    app_services::Messaging::TokenReceived.Add(
        [&](const void*, const app_services::TokenReceivedEventArgs& e) { token = e.Token; });
    LogCapture cap;
    Start();
    // A default-constructed id stands for no thread, so this proves the continuation ran at all;
    // the next line proves it ran off the main thread.
    EXPECT_NE(continuationThread, std::thread::id());
    EXPECT_NE(continuationThread, std::this_thread::get_id());
    EXPECT_TRUE(app_services::App::HasDefaultInstance());
    // The search below needs a real token: a very short one could turn up in ordinary log text by
    // chance.
    ASSERT_GE(token.size(), 32u);
    EXPECT_TRUE(cap.Contains("Received a registration token for push messages"));
    for (const LogEntry& e : cap.Entries()) EXPECT_EQ(e.text.find(token), std::string::npos) << e.text;
    EXPECT_TRUE(cap.Errors().empty());

    // A message handed over on another thread is logged on the main thread in a frame.
    std::thread([] { app_services::Messaging::DeliverLocalMessage({"squadron-hq", "1", {}}); }).join();
    // The sending thread has been joined, so the message is already handed over and only the frame
    // is still to come.
    EXPECT_FALSE(cap.Contains("Received a new message from: squadron-hq"));
    w.Step();
    EXPECT_TRUE(cap.Contains("Received a new message from: squadron-hq"));
}

TEST_F(AppServicesTest, UnavailableServicesLogTheStatusAndLeaveMessagingUnsubscribed) {
    struct Case {
        const char* name;
        const char* config; // null: no file
        const char* error;
    };
    const Case cases[] = {
        {"missing file", nullptr, "Could not resolve all app services dependencies: UnavailableMissingDependency (3)"},
        {"broken JSON", "{\"projectId\": ", "Could not resolve all app services dependencies: UnavailableInvalid (2)"},
        {"no sender id", R"({"projectId": "p", "applicationId": "a"})",
         "Could not resolve all app services dependencies: UnavailableInvalid (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_services::Reset();
        std::string file = c.config ? WriteConfig(c.config) : (m_Dir / "absent.json").string();
        app_services::SetConfigurationFile(file);
        LogCapture cap;
        Start();
        // An assertion, because the lines below index both entries: first the one naming the file,
        // then the one with the status.
        ASSERT_EQ(cap.Errors().size(), 2u);
        EXPECT_NE(cap.Errors()[0].find(file), std::string::npos) << cap.Errors()[0]; // names the file
        EXPECT_EQ(cap.Errors()[1], c.error);
        EXPECT_FALSE(app_services::App::HasDefaultInstance());
        EXPECT_FALSE(app_services::Messaging::TokenReceived.HasSubscribers());
        EXPECT_FALSE(app_services::Messaging::MessageReceived.HasSubscribers());
    }
}

TEST_F(AppServicesTest, TheGamesOwnConfigurationIsValid) {
    LogCapture cap;
    // The status is taken straight from the check, without AppServicesInit, for the file the
    // fixture left configured.
    auto status = app_services::CheckAndFixDependenciesAsync().Result();
    EXPECT_EQ(status, app_services::DependencyStatus::Available);
    EXPECT_TRUE(cap.Errors().empty());
}

} // namespace
