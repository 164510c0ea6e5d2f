// The game opens in its main menu, and the loading scene every scene change
// goes through sits at build index 1.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/runner/Runner.h"
#include "engine/data/Preferences.h"

namespace {

std::string LastLine(const std::string& text) {
    std::string line, last;
    std::istringstream in(text);
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

} // namespace

TEST(MenuStart, BuildListStartsWithTheMainMenuAndTheLoadingScene) {
    std::ostringstream out, err;
    ASSERT_EQ(aeroduel::RunMain({"--list-scenes"}, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, "0 MainMenu");
    EXPECT_EQ(second, "1 Loading");
    EXPECT_NE(out.str().find(" FlightTest\n"), std::string::npos); // the other scenes follow
}

TEST(MenuStart, WithoutASceneTheRunnerOpensTheMainMenu) {
    // The menu stores the shown aircraft: keep the player's own file out of it.
    auto dir = std::filesystem::temp_directory_path() / ("aeroduel_menu_start_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Preferences::SetStorageDirectory(dir.string());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--seconds", "0.3"},
          std::vector<std::string>{"--headless", "--scene", "MainMenu", "--seconds", "0.3"}}) {
        std::ostringstream out, err;
        ASSERT_EQ(aeroduel::RunMain(args, out, err), 0) << err.str();
        auto summary = nlohmann::json::parse(LastLine(out.str()));
        EXPECT_EQ(summary["scene"], "MainMenu");
        EXPECT_EQ(summary["errors"], 0);
    }
    engine::Preferences::SetStorageDirectory("");
    std::filesystem::remove_all(dir);
}
