// The headless runner: options, exit status, summary line, deterministic traces.

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/runner/InputScript.h"
#include "app/runner/Runner.h"
#include "app/runner/Trace.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Drives the runner in process with argument lists and checks what a caller sees: exit status,
// error text, summary line and the files written. In these tests status 2 means the run could not
// start, 1 that it ran but failed to deliver a file, and 0 success. The tests with a fixture keep
// their files in a temporary folder, while the last two call TraceWriter and InputScript directly.
// Asset root and Input are global state, so a test that changes them affects whatever runs after
// it in the same process.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    // Yields an empty string when the file is missing, which is why the trace test first checks
    // that its text is not empty.
    ss << in.rdbuf();
    return ss.str();
}

struct RunResult {
    int status;
    std::string out, err;
};

// Takes the arguments without a program name; the first element is already an option.
RunResult RunArgs(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = aeroduel::RunMain(args, out, err);
    return {status, out.str(), err.str()};
}

class RunnerTest : public ::testing::Test {
protected:
    // Named after the process id, so parallel test processes do not delete each other's folder in
    // TearDown.
    fs::path dir = fs::temp_directory_path() / ("aeroduel_runner_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(RunnerTest, BadStartsExitWithStatusTwoAndAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The messages are matched as substrings of the error output, so a case need only hold the
    // part that names the option and the value refused. /tmp serves as a path that exists but is a
    // directory, which has to be told apart from a file that is not there.
    const Case cases[] = {
        {{"--headless", "--scene", "Nowhere"}, "unknown scene \"Nowhere\""},
        {{"--headless", "--seconds", "soon"}, "option --seconds needs a number of seconds >= 0, got \"soon\""},
        {{"--headless", "--seed"}, "option --seed needs a value"},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--headless", "--at", "2"}, "--at needs --screenshot FILE"},
        {{"--headless", "--scene", "Example", "--input", "/nonexistent/script.json"}, "cannot open input script"},
        {{"--headless", "--scene", "Example", "--input", "/tmp"}, "/tmp: cannot open input script: it is a directory"},
        {{"--headless", "--scene", "Example", "--trace", "/tmp"}, "/tmp: cannot write the trace file: it is a directory"},
        // Limits: past them the frame count would overflow or the picture
        // would not fit in memory.
        {{"--headless", "--seconds", "1e300"}, "option --seconds allows at most 360000 seconds, got \"1e300\""},
        {{"--headless", "--fps", "100000"}, "option --fps needs an integer from 1 to 1000, got \"100000\""},
        {{"--offscreen", "--width", "100000"}, "option --width needs an integer from 16 to 8192, got \"100000\""},
        {{"--offscreen", "--height", "0"}, "option --height needs an integer from 16 to 8192, got \"0\""},
        {{"--headless", "--seed", "-1"}, "option --seed needs an integer from 0 to 4294967295, got \"-1\""},
        // Combinations that could not do what they ask.
        {{"--headless", "--offscreen"}, "--headless and --offscreen cannot be used together"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot needs a GL context, which --headless does not make"},
        {{"--offscreen", "--seconds", "1", "--screenshot", "x.png", "--at", "2"},
         "--at 2 lies past the end of the run (--seconds 1)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunArgs(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The summary line belongs to a run that took place; a refused start must leave standard
        // output empty for whoever parses it.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(RunnerTest, AMissingOrBrokenSceneFileStopsTheRunNamingTheFile) {
    // The assets folder of this run holds a broken copy of the example scene.
    const fs::path scenes = dir / "assets" / "AeroDuel" / "Scenes";
    fs::create_directories(scenes);
    const std::string root = engine::AssetRegistry::AssetsRoot();
    // From here scenes are looked up below this test's folder, where Example.json is the only file
    // and each case decides whether it exists.
    engine::AssetRegistry::SetAssetsRoot((dir / "assets").string());
    struct Case {
        const char* name;
        const char* content; // null: no file
        const char* message;
    };
    const Case cases[] = {{"missing", nullptr, "assets/AeroDuel/Scenes/Example.json: cannot open file"},
                          {"broken", "{\"objects\": [", "assets/AeroDuel/Scenes/Example.json: invalid JSON at line 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that is not there is no error, so this also works for the first case. A
        // null content then leaves the file absent.
        fs::remove(scenes / "Example.json");
        if (c.content) std::ofstream(scenes / "Example.json") << c.content;
        engine::LogCapture cap;
        RunResult r = RunArgs({"--headless", "--scene", "Example", "--seconds", "0.1"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("the scene \"Example\" could not be loaded"), std::string::npos) << r.err;
        // Stops here when nothing was logged, since front() on an empty list is undefined.
        ASSERT_FALSE(cap.Errors().empty());
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // must open with the path as seen from the assets folder, and whatever the JSON parser
        // adds after the line number is left free.
        EXPECT_EQ(cap.Errors().front().rfind(c.message, 0), 0u) << cap.Errors().front();
        EXPECT_TRUE(r.out.empty());
    }
    engine::AssetRegistry::SetAssetsRoot(root);
}

TEST_F(RunnerTest, SummaryLineReportsTheRun) {
    RunResult r = RunArgs({"--headless", "--scene", "Example", "--seconds", "1.5", "--fps", "50"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], "Example");
    EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 1.5);
    // 1.5 seconds at 50 frames per second make 75 frames.
    EXPECT_EQ(j["frames"], 75);
    EXPECT_EQ(j["errors"], 0);
    EXPECT_TRUE(j.contains("wall_ms"));
}

TEST_F(RunnerTest, AScreenshotThatIsNotWrittenFailsTheRun) {
    // The run itself goes ahead (its summary line is printed), but the
    // picture asked for is missing: the exit status says so.
    RunResult r = RunArgs({"--offscreen", "--scene", "Example", "--seconds", "0.1", "--width", "64", "--height", "64",
                           "--screenshot", (dir / "no" / "such" / "folder" / "x.png").string(), "--at", "0.1"});
    // Status 1, not 2: the start was good and only the result is missing.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the screenshot could not be written to"), std::string::npos) << r.err;
    EXPECT_FALSE(r.out.empty());

    // In a window (here SDL's offscreen driver) a screenshot makes a
    // simulated run too, instead of the endless desktop loop.
    fs::path windowed = dir / "windowed.png";
    // Neither --headless nor --offscreen is given, so this takes the window path. Without an end
    // to the simulated run the call would never return.
    r = RunArgs({"--scene", "Example", "--seconds", "0.2", "--width", "64", "--height", "64", "--screenshot",
                 windowed.string(), "--at", "0.1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(windowed));

    // At the very end of the run: the last frame takes it.
    fs::path shot = dir / "end.png";
    // At 7 frames per second the frame times are multiples of 1/7 s: 0.286, then 0.429. None falls
    // on 0.3, so a runner that waited for a frame at exactly that time could end without the
    // picture.
    r = RunArgs({"--offscreen", "--scene", "Example", "--seconds", "0.3", "--fps", "7", "--width", "64", "--height",
                 "64", "--screenshot", shot.string(), "--at", "0.3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(RunnerTest, SameSeedAndInputGiveIdenticalTraces) {
    fs::path script = dir / "input.json";
    std::ofstream(script) << R"({"events": [{"t": 0.1, "key": "W", "down": true}, {"t": 0.5, "key": "W", "down": false}]})";
    // Each call writes to its own file, and only the seed differs between calls; scene, length and
    // input script stay the same.
    auto trace = [&](const std::string& name, const std::string& seed) {
        fs::path t = dir / name;
        RunResult r = RunArgs({"--headless", "--scene", "Example", "--seconds", "2", "--seed", seed, "--input",
                               script.string(), "--trace", t.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return Slurp(t);
    };
    std::string a = trace("a.jsonl", "7"), b = trace("b.jsonl", "7"), c = trace("c.jsonl", "8");
    EXPECT_FALSE(a.empty());
    // Byte for byte, so even a difference in the last printed digit of a number counts as a lost
    // determinism.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c); // the example's wobble draws from the seeded stream
    std::istringstream lines(a);
    std::string first;
    std::getline(lines, first);
    auto j = nlohmann::json::parse(first);
    // Trace frames are counted from 1: the first line describes the state after one frame has run.
    EXPECT_EQ(j["frame"], 1);
    // No --trace-objects is given here, so this also pins down which object the trace lists first
    // by default.
    EXPECT_EQ(j["objects"][0]["name"], "SpinnerA");
    EXPECT_TRUE(j["objects"][0]["state"]["ExampleSpinner"].contains("turns"));
}

TEST(TraceTest, NumbersThatAreNotFiniteAreWrittenAsTheyAre) {
    // JSON has no NaN or infinity; a trace that printed them as 0 would hide
    // the very fault it is read for.
    struct Gauge : engine::Component {
        ENGINE_COMPONENT(Gauge)
        float values[4] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), 1.234567f};
        // The names passed here become the keys under the component's entry in the trace line, as
        // the expected JSON below shows.
        void TraceFields(engine::FieldVisitor& v) override {
            engine::Field(v, "nan", values[0]);
            engine::Field(v, "inf", values[1]);
            engine::Field(v, "minusInf", values[2]);
            engine::Field(v, "plain", values[3]);
        }
    };
    testing_support::TestWorld world;
    world.Create("Lost")->AddComponent<Gauge>();
    auto line = nlohmann::json::parse(aeroduel::TraceWriter::FrameLine(&world.Scene(), {"Lost"}, 3, 0.5));
    // The three special values arrive as strings, which JSON can hold and which compare equal, as
    // a real NaN would not. The plain number is cut to six significant digits: 1.234567 becomes
    // 1.23457.
    EXPECT_EQ(line["objects"][0]["state"]["Gauge"],
              nlohmann::json::parse(R"({"nan": "NaN", "inf": "Infinity", "minusInf": "-Infinity", "plain": 1.23457})"));
}

TEST(InputScriptTest, FeedsEventsInTimeOrderAndReportsBadEvents) {
    using engine::Input;
    using engine::Key;
    Input::Reset();
    aeroduel::InputScript s;
    std::string error;
    // The tap at 0.2 is listed before the key at 0.1 on purpose: the script has to order events by
    // time, not by their place in the file.
    ASSERT_TRUE(s.LoadString(R"({"events": [
        {"t": 0.2, "key": "Space", "tap": true},
        {"t": 0.1, "key": "W", "down": true},
        {"t": 0.3, "touch": 2, "phase": "began", "pos": [10, 20]},
        {"t": 0.3, "accel": [0, -1, 0]}]})", "s", error)) << error;
    // Delivers what is due up to and including 0.1, so W goes down while the tap at 0.2 waits.
    s.Feed(0.1);
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    // Ends the frame as the engine would, so that edges seen after the next Feed belong to that
    // frame.
    Input::EndFrame();
    s.Feed(0.2);
    // A tap is a press and a release in the same frame: both edges are reported, yet the key does
    // not count as held.
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Input::EndFrame();
    // Two events share this time, and one call must deliver both; after them nothing is left and
    // the script is finished.
    s.Feed(0.3);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FLOAT_EQ(Input::Acceleration().y, -1.0f);
    EXPECT_TRUE(s.Finished());
    // Leaves no held key or open touch behind for tests that read Input later.
    Input::Reset();

    // Pairs of script text and the full error expected. The values out of range are chosen to look
    // valid after a careless conversion: 4294967296 is 2 to the power of 32 and would wrap to
    // button 0 in 32 bits, and 1e39 is finite as a double but too large for a float.
    const std::pair<const char*, const char*> bad[] = {
        {"not json", "s: not valid JSON"},
        {R"({"events": [{"key": "W", "down": true}]})", "s: events[0]: expected an object with a time \"t\" >= 0"},
        {R"({"events": [{"t": 1, "key": "Warp", "down": true}]})", "s: events[0].key: unknown key \"Warp\""},
        {R"({"events": [{"t": 1, "touch": 1, "phase": "hover", "pos": [1, 1]}]})",
         "s: events[0].phase: unknown touch phase \"hover\""},
        {R"({"events": [{"t": 1, "jump": true}]})",
         "s: events[0]: unknown event (expected key, mouse, touch, accel, gamepad, gamepadButton, gamepadConnected or focus)"},
        // Numbers outside their range are refused, never wrapped or made infinite.
        {R"({"events": [{"t": 1, "mouse": [1, 1], "button": 4294967296, "down": true}]})",
         "s: events[0]: a mouse button event needs \"button\": 0..2 and \"down\""},
        {R"({"events": [{"t": 1, "mouse": [1, 1], "button": -1, "down": true}]})",
         "s: events[0]: a mouse button event needs \"button\": 0..2 and \"down\""},
        {R"({"events": [{"t": 1, "touch": 99999999999, "phase": "began", "pos": [1, 1]}]})",
         "s: events[0]: a touch event needs \"touch\": id 0..2147483647 and \"phase\""},
        {R"({"events": [{"t": 1, "accel": [0, 1e39, 0]}]})", "s: events[0].accel: expected [x, y, z] (finite numbers)"},
        {R"({"events": [{"t": 1, "gamepad": "LeftX", "value": 2}]})",
         "s: events[0]: a gamepad event needs a known axis name and a \"value\" from -1 to 1"},
        // What a recording says about its run.
        {R"({"seed": -1, "events": []})", "s.seed: expected an integer from 0 to 4294967295"},
        {R"({"fps": 0, "events": []})", "s.fps: expected an integer from 1 to 100000"},
        {R"({"autoplay": "yes", "events": []})", "s.autoplay: expected true or false"},
        {R"({"scene": 3, "events": []})", "s.scene: expected a scene name"},
    };
    for (const auto& [text, message] : bad) {
        // A fresh script and error string for each text, so no case can pass on what the one
        // before it left.
        aeroduel::InputScript b;
        std::string e;
        EXPECT_FALSE(b.LoadString(text, "s", e));
        // Compared whole, unlike the runner's messages: the leading "s" is the name given to
        // LoadString, followed by the index of the event or the field at fault.
        EXPECT_EQ(e, message);
    }
}

} // namespace
