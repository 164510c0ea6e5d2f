// The bot pilot in a whole headless run, and recorded sessions: what the
// recorder writes, and that a replay of it is the same run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/runner/InputScript.h"
#include "app/runner/Recorder.h"
#include "app/runner/Runner.h"
#include "engine/input/Input.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the program in process through RunMain, writes recordings and traces into a temporary
// folder, and compares what a first run and its replay leave there. The file tests share one
// pattern: play a session with --record and --trace, feed the recording back with --input, then
// compare the trace text and the summary line. The last test leaves the runner out and passes
// input from InputRecorder to InputScript through the global Input state, which has to be reset
// between the live and the replayed half.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened comes back as an empty string, not as an error, so callers
    // comparing two traces also check that one is not empty.
    ss << in.rdbuf();
    return ss.str();
}

struct RunResult {
    int status;
    std::string out, err;
};

// Both streams are captured, so a test can parse the summary from out and print err when the
// status is wrong.
RunResult RunArgs(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = aeroduel::RunMain(args, out, err);
    return {status, out.str(), err.str()};
}

// Splits a trace into one JSON value per line. A malformed line makes parse throw, which fails the
// test that asked for it.
std::vector<json> Lines(const std::string& text) {
    std::vector<json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

class ReplayTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // files. TearDown deletes the folder with all it holds.
    fs::path dir = fs::temp_directory_path() / ("aeroduel_replay_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ReplayTest, TheBotLocksAndDownsEveryDroneWithoutTouchingTheGround) {
    fs::path trace = dir / "bot.jsonl";
    RunResult r = RunArgs({"--headless", "--scene", "MissileTest", "--seconds", "45", "--autoplay", "--trace",
                           trace.string(), "--trace-objects", "F18"});
    ASSERT_EQ(r.status, 0) << r.err;
    json summary = json::parse(r.out);
    EXPECT_EQ(summary["kills"], 5) << r.out;
    EXPECT_EQ(summary["deaths"], 0);
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_EQ(summary["result"], "none"); // the practice scene has no mission to win
    // Starts far above any height the jet should reach, so the first frame replaces it. A trace
    // with no frames would leave 1e9 and pass the height check, but locked and launched would then
    // fail.
    float lowest = 1e9f;
    bool locked = false;
    int launched = 0;
    for (const json& frame : Lines(Slurp(trace))) {
        // Index 0 is the jet because --trace-objects names F18 alone.
        const json& jet = frame["objects"][0];
        lowest = std::min(lowest, jet["pos"][1].get<float>());
        locked = locked || jet["state"]["FighterMissileSystem"]["targetLocked"].get<bool>();
        // Overwritten on each frame, so after the loop it holds the count from the last one. The
        // lock, by contrast, is latched: one locked frame anywhere is enough.
        launched = jet["state"]["BotPilotInput"]["missilesLaunched"].get<int>();
        EXPECT_EQ(jet["state"]["FighterLifeSystem"]["life"], 200) << "frame " << frame["frame"];
    }
    EXPECT_TRUE(locked);
    EXPECT_GE(launched, 5);
    EXPECT_GT(lowest, 300.0f);
}

TEST_F(ReplayTest, ARecordedSessionReplaysToTheIdenticalTrace) {
    fs::path played = dir / "played.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the run opens it.
    std::ofstream(played) << R"({"events": [
        {"t": 0.0, "key": "W", "down": true},
        {"t": 0.5, "key": "I", "down": true}, {"t": 0.9, "key": "I", "down": false},
        {"t": 1.0, "key": "J", "down": true}, {"t": 1.4, "key": "J", "down": false},
        {"t": 1.5, "key": "Space", "tap": true},
        {"t": 2.0, "key": "LeftControl", "down": true}, {"t": 2.6, "key": "LeftControl", "down": false},
        {"t": 3.0, "focus": false}, {"t": 4.0, "focus": true},
        {"t": 4.5, "key": "W", "down": false}]})";
    struct Case {
        const char* what;
        std::vector<std::string> session; // how the session was played
    };
    const Case cases[] = {
        {"keys and a focus loss", {"--input", played.string(), "--seed", "7"}},
        {"the bot flying", {"--autoplay", "--seed", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path rec = dir / "rec.json", first = dir / "first.jsonl", again = dir / "again.jsonl";
        std::vector<std::string> args = {"--headless", "--scene", "MissileTest", "--seconds", "8",
                                         "--record",   rec.string(), "--trace", first.string()};
        // The case's own options go to the first run only. Seed, key script and autopilot must
        // reach the second run through the recording, or the traces part.
        args.insert(args.end(), c.session.begin(), c.session.end());
        RunResult a = RunArgs(args);
        ASSERT_EQ(a.status, 0) << a.err;

        // The replay names nothing but the recording (and how long to run).
        RunResult b = RunArgs({"--headless", "--seconds", "8", "--input", rec.string(), "--trace", again.string()});
        ASSERT_EQ(b.status, 0) << b.err;
        const std::string traceA = Slurp(first), traceB = Slurp(again);
        EXPECT_FALSE(traceA.empty());
        // Compared as a bool, so a mismatch prints one short message instead of two whole traces.
        EXPECT_TRUE(traceA == traceB) << "the replay's trace differs";
        json sa = json::parse(a.out), sb = json::parse(b.out);
        EXPECT_EQ(sa["kills"], sb["kills"]);
        EXPECT_EQ(sa["scene"], sb["scene"]);
        EXPECT_EQ(sa["frames"], sb["frames"]);
    }
}

// A whole mission flown by the bot, shared as a recording: the replay
// comes to the same result at the same moment, through the same frames.
TEST_F(ReplayTest, ARecordedMissionReplaysToTheIdenticalTraceAndResult) {
    fs::path rec = dir / "mission.json", first = dir / "mission1.jsonl", again = dir / "mission2.jsonl";
    // Both runs must trace the same objects, since the comparison is of the raw text.
    const std::string objects = "F18,CombatStats,EnemyWaves";
    RunResult a = RunArgs({"--headless", "--scene", "F18", "--seconds", "240", "--autoplay", "--seed", "5", "--record",
                           rec.string(), "--trace", first.string(), "--trace-objects", objects});
    ASSERT_EQ(a.status, 0) << a.err;
    RunResult b = RunArgs(
        {"--headless", "--seconds", "240", "--input", rec.string(), "--trace", again.string(), "--trace-objects", objects});
    ASSERT_EQ(b.status, 0) << b.err;
    json sa = json::parse(a.out), sb = json::parse(b.out);
    // A mission still undecided after 240 seconds would report "none" in both runs and the
    // comparisons below would match without an outcome to compare.
    EXPECT_NE(sa["result"], "none") << a.out;
    EXPECT_EQ(sa["result"], sb["result"]);
    EXPECT_EQ(sa["result_at"], sb["result_at"]);
    EXPECT_EQ(sa["kills"], sb["kills"]);
    EXPECT_EQ(sa["deaths"], sb["deaths"]);
    EXPECT_EQ(sa["errors"], 0);
    const std::string traceA = Slurp(first), traceB = Slurp(again);
    EXPECT_FALSE(traceA.empty());
    EXPECT_TRUE(traceA == traceB) << "the replay's trace differs";
}

TEST_F(ReplayTest, TheRecordingCarriesTheRunAndThePauseStopsGameTime) {
    fs::path played = dir / "played.json", rec = dir / "rec.json", trace = dir / "t.jsonl";
    std::ofstream(played) << R"({"events": [{"t": 0.5, "key": "V", "tap": true},
        {"t": 1.0, "focus": false}, {"t": 2.0, "focus": true}]})";
    RunResult r = RunArgs({"--headless", "--scene", "MissileTest", "--seconds", "3", "--seed", "11", "--input",
                           played.string(), "--record", rec.string(), "--trace", trace.string(), "--trace-objects",
                           "F18"});
    ASSERT_EQ(r.status, 0) << r.err;
    json j = json::parse(Slurp(rec));
    EXPECT_EQ(j["seed"], 11);
    EXPECT_EQ(j["fps"], 60);
    EXPECT_EQ(j["scene"], "MissileTest");
    EXPECT_EQ(j["autoplay"], false);
    EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 3.0);
    std::vector<json> focus;
    // Picks out the focus changes by their key, so the check does not depend on where they stand
    // among the other events.
    for (const json& e : j["events"])
        if (e.contains("focus")) focus.push_back(e);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0]["focus"], false);
    EXPECT_DOUBLE_EQ(focus[0]["t"].get<double>(), 1.0);
    // The tap comes back as one event, not as a press and a release. JSON objects compare by key
    // and value, so the order in which the recorder wrote the fields does not matter.
    EXPECT_EQ(j["events"][0], json({{"t", 0.5}, {"key", "V"}, {"tap", true}}));

    // While the window was away the frames ran but game time stood still.
    double timeAtLoss = -1.0, timeBeforeBack = -1.0;
    for (const json& f : Lines(Slurp(trace))) {
        const int frame = f["frame"];
        // At 60 frames per second the focus goes at second 1 and returns at second 2, so frames 62
        // and 120 are both taken from inside the pause.
        if (frame == 62) timeAtLoss = f["time"];
        if (frame == 120) timeBeforeBack = f["time"];
    }
    // Also catches a missing frame 62, which would leave the starting -1. If only frame 120 were
    // missing, the equality below would fail instead.
    EXPECT_GT(timeAtLoss, 0.9);
    EXPECT_DOUBLE_EQ(timeAtLoss, timeBeforeBack);

    // A recording that cannot be written is reported before the run.
    RunResult bad = RunArgs({"--headless", "--scene", "MissileTest", "--seconds", "1", "--record",
                             (dir / "no" / "such" / "dir" / "rec.json").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("cannot write the recording"), std::string::npos) << bad.err;
}

// What the recorder captured from the input system, replayed into it,
// gives the same input state, edges and pointer order.
TEST(InputRecorderTest, CapturedInputFeedsBackTheSame) {
    using engine::Input;
    using engine::Key;
    // What a game script could read from Input during one frame: held keys, edges, pointer events
    // in order, touches, gamepad and acceleration.
    struct Snapshot {
        bool w, spaceDown, spaceUp, space, rightDown, rightUp;
        engine::Vector2 mouse;
        std::vector<std::tuple<int, int, float, float>> pointers;
        int touches;
        float padX;
        bool padADown, padAUp;
        engine::Vector3 accel;
        // Compares every member, floats exactly, so a value such as 0.123456f has to survive the
        // trip through JSON text without rounding.
        bool operator==(const Snapshot&) const = default;
    };
    auto snap = [] {
        Snapshot s{Input::GetKey(Key::W),
                   Input::GetKeyDown(Key::Space),
                   Input::GetKeyUp(Key::Space),
                   Input::GetKey(Key::Space),
                   Input::GetMouseButtonDown(1),
                   Input::GetMouseButtonUp(1),
                   Input::MousePosition(),
                   {},
                   Input::TouchCount(),
                   Input::GetGamepadAxis(engine::GamepadAxis::LeftX),
                   Input::GetGamepadButtonDown(engine::GamepadButton::A),
                   Input::GetGamepadButtonUp(engine::GamepadButton::A),
                   Input::Acceleration()};
        for (const auto& p : Input::PointerEvents())
            s.pointers.emplace_back(static_cast<int>(p.type), p.pointerId, p.position.x, p.position.y);
        return s;
    };
    // Two frames of a player's input, as a platform would feed it.
    auto frame0 = [] {
        Input::SetGamepadConnected(true);
        Input::SetKey(Key::W, true);
        Input::SetKey(Key::Space, true);
        // Pressed and released within one frame: both edges are set while the key is not held. A
        // recorder that looked only at held keys would lose it, and the same goes for mouse button
        // 1 and gamepad button A below.
        Input::SetKey(Key::Space, false);
        Input::SetMousePosition({100.25f, 200.5f});
        Input::SetMouseButton(0, true);
        // The pointer moves between the two buttons, so the replay must keep moves and presses in
        // their order to give the same positions.
        Input::SetMousePosition({101.0f, 201.0f});
        Input::SetMouseButton(1, true);
        Input::SetMouseButton(1, false);
        Input::TouchBegin(3, {10.0f, 20.0f});
        Input::TouchMove(3, {12.5f, 21.0f});
        Input::SetGamepadAxis(engine::GamepadAxis::LeftX, 0.123456f);
        Input::SetGamepadButton(engine::GamepadButton::A, true);
        Input::SetGamepadButton(engine::GamepadButton::A, false);
        Input::SetAcceleration({0.1f, -0.7f, -0.3f});
    };
    auto frame1 = [] {
        Input::SetKey(Key::W, false);
        Input::SetMouseButton(0, false);
        Input::TouchEnd(3, {14.0f, 22.0f});
    };

    // Input is global, so anything left by an earlier test would end up in the snapshots.
    Input::Reset();
    aeroduel::InputRecorder rec;
    rec.Begin(5, 60, "Example", false);
    frame0();
    // The snapshot and the capture both come before EndFrame, while the frame's edges can still be
    // read.
    Snapshot live0 = snap();
    rec.CaptureFrame(0);
    Input::EndFrame();
    frame1();
    Snapshot live1 = snap();
    rec.CaptureFrame(1);
    rec.End(2);

    aeroduel::InputScript script;
    std::string error;
    ASSERT_TRUE(script.LoadString(rec.ToJson(), "recording", error)) << error;
    EXPECT_EQ(script.Header().seed, 5u);
    EXPECT_EQ(script.Header().scene, "Example");
    // Clears the live state, so that what the next snapshots show can only have come from the
    // script.
    Input::Reset();
    script.Feed(0.0);
    EXPECT_TRUE(snap() == live0) << rec.ToJson();
    Input::EndFrame();
    // Frame 1 of a recording begun at 60 frames per second falls due at 1/60 s, just as frame 0
    // did at 0.0.
    script.Feed(1.0 / 60.0);
    EXPECT_TRUE(snap() == live1) << rec.ToJson();
    // No event may be left over: one stamped later than frame 1 would reach a replay too late.
    EXPECT_TRUE(script.Finished());
    Input::Reset();
}

} // namespace
