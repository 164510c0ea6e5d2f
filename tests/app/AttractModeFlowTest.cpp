// The main menu's attract mode in the real game: a minute after the last
// input the bot flies the chosen aircraft's mission, a key brings the menu
// back; with --autoplay the menu opens straight into the flight, the
// watcher's view and map keys leave it flying, and once the player has
// taken over the menu stays.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/Runner.h"
#include "engine/data/Preferences.h"

namespace {

using nlohmann::json;

class AttractModeFlow : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                ("aeroduel_attract_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        engine::Preferences::SetStorageDirectory(m_Dir.string());
        engine::Preferences::SetInt("pPPlane", 0);
        engine::Preferences::SetInt("pPTerrain", 1);
        engine::Preferences::SetInt("pPWeather", 0);
    }
    void TearDown() override {
        engine::Preferences::SetStorageDirectory("");
        std::filesystem::remove_all(m_Dir);
    }

    struct Frame {
        double time = 0.0;
        std::string attract;  // the attract mode's state ("" when there is none)
        bool flying = false;  // the mission's aircraft is there with the bot in its seat
    };

    // Runs from the menu with `events` and returns one entry per frame.
    std::vector<Frame> Play(const std::string& events, double seconds, std::vector<std::string> extra = {}) {
        const std::string script = (m_Dir / "input.json").string();
        const std::string trace = (m_Dir / "trace.jsonl").string();
        std::ofstream(script) << R"({"events": )" << events << "}";
        std::vector<std::string> args = {"--headless", "--scene", "MainMenu", "--seconds", std::to_string(seconds),
                                         "--input", script, "--trace", trace, "--trace-objects", "AttractMode,F18"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        EXPECT_EQ(aeroduel::RunMain(args, out, err), 0) << err.str();
        EXPECT_NE(out.str().find("\"errors\":0"), std::string::npos) << out.str() << err.str();
        std::vector<Frame> frames;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line, nullptr, false);
            if (!j.is_object()) continue;
            Frame f;
            f.time = j["time"].get<double>();
            for (const json& o : j["objects"]) {
                if (o.value("missing", false)) continue;
                if (o["name"] == "AttractMode") f.attract = o["state"]["AttractMode"]["state"].get<std::string>();
                if (o["name"] == "F18") f.flying = o.contains("state") && o["state"].contains("BotPilotInput");
            }
            frames.push_back(f);
        }
        return frames;
    }

    static const Frame& At(const std::vector<Frame>& frames, double t) {
        for (const Frame& f : frames)
            if (f.time >= t) return f;
        return frames.back();
    }

    std::filesystem::path m_Dir;
};

TEST_F(AttractModeFlow, AMinuteAfterTheLastInputTheBotFliesAndAKeyBringsTheMenuBack) {
    const auto frames = Play(R"([{"t": 20.0, "key": "E", "tap": true}, {"t": 95.0, "key": "W", "tap": true}])", 100.0);
    ASSERT_FALSE(frames.empty());
    // The press at 20 s started the minute again: nothing at 61 s or 79 s.
    EXPECT_EQ(At(frames, 61.0).attract, "Waiting");
    EXPECT_EQ(At(frames, 79.5).attract, "Waiting");
    EXPECT_FALSE(At(frames, 79.5).flying);
    // From 80 s the bot flies the stored aircraft's mission.
    EXPECT_EQ(At(frames, 81.0).attract, "Flying");
    EXPECT_TRUE(At(frames, 90.0).flying);
    // The key at 95 s: back through the loading scene to the menu, which waits again.
    EXPECT_FALSE(At(frames, 99.5).flying);
    EXPECT_EQ(At(frames, 99.5).attract, "Waiting");
}

TEST_F(AttractModeFlow, AutoplayOpensStraightIntoTheFlightAndThePlayerCanTakeOver) {
    const auto frames = Play(R"([{"t": 5.0, "key": "V", "tap": true}, {"t": 6.0, "key": "R", "tap": true},
                                 {"t": 9.0, "key": "K", "tap": true}])",
                             16.0, {"--autoplay"});
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(At(frames, 3.0).flying);
    EXPECT_TRUE(At(frames, 8.5).flying) << "the view and map keys are the watcher's";
    EXPECT_FALSE(At(frames, 15.5).flying);
    EXPECT_EQ(At(frames, 15.5).attract, "Waiting") << "the player took over: the menu stays";
}

} // namespace
