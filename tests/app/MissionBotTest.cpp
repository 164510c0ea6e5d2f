// Whole missions as a player gets them, from the main menu: the bot pilot
// (through the menu's attract path, as --autoplay opens it) wins each
// mission in both areas within a game-time limit, a dive into the ground
// loses it, neither run logs an error, and each result counts one advert
// occasion and one rating-prompt event.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/Runner.h"
#include "engine/data/Preferences.h"
#include "game/services/RatingPrompt.h"

namespace {

using nlohmann::json;

// Game seconds from the start of the run (menu and loading included) by
// which the bot has won.
constexpr double WIN_LIMIT = 360.0;

struct Case {
    const char* scene;
    int plane; // "pPPlane"
    int area;  // "pPTerrain", and the weather with it: the Alps sunny, the desert rainy
};

const Case CASES[] = {{"F18", 0, 0}, {"F18", 0, 1}, {"F22", 1, 0}, {"F22", 1, 1}, {"F35", 2, 0}, {"F35", 2, 1}};

std::string CaseName(const Case& c) { return std::string(c.scene) + (c.area == 0 ? "_Alps" : "_Desert"); }

struct Played {
    json summary;
    std::string err;
    std::vector<std::pair<double, int>> ads; // (game time, advert occasions) per frame
    int ratingEvents = 0;                    // counted during the run

    // Occasions counted by the first frame at or after `t`.
    int AdsAt(double t) const {
        for (const auto& [time, count] : ads)
            if (time >= t) return count;
        return ads.empty() ? -1 : ads.back().second;
    }
};

class MissionBotTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // Each test keeps its choices in a folder of its own: tests run side by side.
        m_Dir = std::filesystem::temp_directory_path() /
                ("aeroduel_mission_bot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + CaseName(GetParam()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        engine::Preferences::SetStorageDirectory(m_Dir.string());
        engine::Preferences::SetInt("pPPlane", GetParam().plane);
        engine::Preferences::SetInt("pPTerrain", GetParam().area);
        engine::Preferences::SetInt("pPWeather", GetParam().area);
    }
    void TearDown() override {
        engine::Preferences::SetStorageDirectory("");
        std::filesystem::remove_all(m_Dir);
    }

    Played Play(std::vector<std::string> args) {
        const std::string trace = (m_Dir / "trace.jsonl").string();
        args.insert(args.end(), {"--headless", "--scene", "MainMenu", "--seed", "1", "--trace", trace,
                                 "--trace-objects", "AppServices"});
        Played p;
        const int before = rating_prompt::EventCount();
        std::ostringstream out, err;
        EXPECT_EQ(aeroduel::RunMain(args, out, err), 0) << err.str();
        p.ratingEvents = rating_prompt::EventCount() - before;
        p.err = err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.front() == '{') p.summary = json::parse(line, nullptr, false);
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            const json frame = json::parse(line, nullptr, false);
            if (!frame.is_object()) continue;
            for (const json& o : frame["objects"])
                if (o.contains("state") && o["state"].contains("AdManager"))
                    p.ads.emplace_back(frame["time"].get<double>(), o["state"]["AdManager"]["showAdsCounter"].get<int>());
        }
        return p;
    }

    std::string Script(const std::string& json) {
        const std::string path = (m_Dir / "input.json").string();
        std::ofstream(path) << json;
        return path;
    }

    std::filesystem::path m_Dir;
};

TEST_P(MissionBotTest, TheBotWinsWithinTheLimit) {
    Played p = Play({"--autoplay", "--seconds", std::to_string(WIN_LIMIT)});
    ASSERT_TRUE(p.summary.is_object()) << p.err;
    EXPECT_EQ(p.summary["scene"], GetParam().scene);
    EXPECT_EQ(p.summary["errors"], 0) << p.err;
    ASSERT_EQ(p.summary["result"], "success") << p.summary.dump();
    const double at = p.summary["result_at"].get<double>();
    EXPECT_LE(at, WIN_LIMIT);
    EXPECT_EQ(p.summary["deaths"], 0);
    // One advert occasion, at the result and not before. The bot may fly
    // on into a next mission; every result then counts one of each.
    ASSERT_FALSE(p.ads.empty()) << "the run has no advert manager";
    const int start = p.ads.front().second;
    EXPECT_EQ(p.AdsAt(at - 0.05), start);
    EXPECT_EQ(p.AdsAt(at + 0.5), start + 1);
    EXPECT_GE(p.ratingEvents, 1);
    EXPECT_EQ(p.ratingEvents, p.ads.back().second - start);
}

TEST_P(MissionBotTest, ADiveIntoTheGroundFails) {
    // PLAY from the menu, then full throttle and the nose pushed well down.
    const std::string script = Script(R"({"events": [
        {"t": 1.0, "key": "Return", "tap": true},
        {"t": 4.0, "key": "W", "down": true},
        {"t": 4.0, "key": "K", "down": true}, {"t": 5.0, "key": "K", "down": false}]})");
    Played p = Play({"--input", script, "--seconds", "30"});
    ASSERT_TRUE(p.summary.is_object()) << p.err;
    EXPECT_EQ(p.summary["scene"], GetParam().scene);
    EXPECT_EQ(p.summary["errors"], 0) << p.err;
    EXPECT_EQ(p.summary["result"], "failure") << p.summary.dump();
    EXPECT_EQ(p.summary["deaths"], 1);
    ASSERT_FALSE(p.ads.empty()) << "the run has no advert manager";
    EXPECT_EQ(p.ads.back().second, p.ads.front().second + 1);
    EXPECT_EQ(p.ratingEvents, 1);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionBotTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return CaseName(info.param); });

} // namespace
