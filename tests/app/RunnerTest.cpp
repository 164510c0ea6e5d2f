// The headless runner: options, exit status, summary line, deterministic traces.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/runner/InputScript.h"
#include "app/runner/Runner.h"
#include "engine/input/Input.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct RunResult {
    int status;
    std::string out, err;
};

RunResult RunArgs(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = aeroduel::RunMain(args, out, err);
    return {status, out.str(), err.str()};
}

class RunnerTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("aeroduel_runner_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(RunnerTest, BadStartsExitWithStatusTwoAndAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--headless", "--scene", "Nowhere"}, "unknown scene \"Nowhere\""},
        {{"--headless", "--seconds", "soon"}, "option --seconds needs a number of seconds >= 0, got \"soon\""},
        {{"--headless", "--seed"}, "option --seed needs a value"},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--headless", "--at", "2"}, "--at needs --screenshot FILE"},
        {{"--headless", "--scene", "Example", "--input", "/nonexistent/script.json"}, "cannot open input script"},
    };
    for (const Case& c : cases) {
        RunResult r = RunArgs(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(RunnerTest, SummaryLineReportsTheRun) {
    RunResult r = RunArgs({"--headless", "--scene", "Example", "--seconds", "1.5", "--fps", "50"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], "Example");
    EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 1.5);
    EXPECT_EQ(j["frames"], 75);
    EXPECT_EQ(j["errors"], 0);
    EXPECT_TRUE(j.contains("wall_ms"));
}

TEST_F(RunnerTest, SameSeedAndInputGiveIdenticalTraces) {
    fs::path script = dir / "input.json";
    std::ofstream(script) << R"({"events": [{"t": 0.1, "key": "W", "down": true}, {"t": 0.5, "key": "W", "down": false}]})";
    auto trace = [&](const std::string& name, const std::string& seed) {
        fs::path t = dir / name;
        RunResult r = RunArgs({"--headless", "--scene", "Example", "--seconds", "2", "--seed", seed, "--input",
                               script.string(), "--trace", t.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return Slurp(t);
    };
    std::string a = trace("a.jsonl", "7"), b = trace("b.jsonl", "7"), c = trace("c.jsonl", "8");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c); // the example's wobble draws from the seeded stream
    std::istringstream lines(a);
    std::string first;
    std::getline(lines, first);
    auto j = nlohmann::json::parse(first);
    EXPECT_EQ(j["frame"], 1);
    EXPECT_EQ(j["objects"][0]["name"], "SpinnerA");
    EXPECT_TRUE(j["objects"][0]["state"]["ExampleSpinner"].contains("turns"));
}

TEST(InputScriptTest, FeedsEventsInTimeOrderAndReportsBadEvents) {
    using engine::Input;
    using engine::Key;
    Input::Reset();
    aeroduel::InputScript s;
    std::string error;
    ASSERT_TRUE(s.LoadString(R"({"events": [
        {"t": 0.2, "key": "Space", "tap": true},
        {"t": 0.1, "key": "W", "down": true},
        {"t": 0.3, "touch": 2, "phase": "began", "pos": [10, 20]},
        {"t": 0.3, "accel": [0, -1, 0]}]})", "s", error)) << error;
    s.Feed(0.1);
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Input::EndFrame();
    s.Feed(0.2);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Input::EndFrame();
    s.Feed(0.3);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FLOAT_EQ(Input::Acceleration().y, -1.0f);
    EXPECT_TRUE(s.Finished());
    Input::Reset();

    const std::pair<const char*, const char*> bad[] = {
        {"not json", "s: not valid JSON"},
        {R"({"events": [{"key": "W", "down": true}]})", "s: events[0]: expected an object with a time \"t\" >= 0"},
        {R"({"events": [{"t": 1, "key": "Warp", "down": true}]})", "s: events[0].key: unknown key \"Warp\""},
        {R"({"events": [{"t": 1, "touch": 1, "phase": "hover", "pos": [1, 1]}]})",
         "s: events[0].phase: unknown touch phase \"hover\""},
        {R"({"events": [{"t": 1, "jump": true}]})",
         "s: events[0]: unknown event (expected key, mouse, touch, accel, gamepad, gamepadButton, gamepadConnected or focus)"},
        // What a recording says about its run.
        {R"({"seed": -1, "events": []})", "s.seed: expected an integer from 0 to 4294967295"},
        {R"({"fps": 0, "events": []})", "s.fps: expected an integer from 1 to 100000"},
        {R"({"autoplay": "yes", "events": []})", "s.autoplay: expected true or false"},
        {R"({"scene": 3, "events": []})", "s.scene: expected a scene name"},
    };
    for (const auto& [text, message] : bad) {
        aeroduel::InputScript b;
        std::string e;
        EXPECT_FALSE(b.LoadString(text, "s", e));
        EXPECT_EQ(e, message);
    }
}

} // namespace
