// The long-play run (--soak): the bot flies every aircraft, area and weather
// in turn, retries each mission once, returns to the menu after the retry,
// and logs one line per result for the soak script.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/runner/Runner.h"
#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "game/flow/menus/SoakCycle.h"

namespace {

namespace fs = std::filesystem;

// The set of tuples collapses repeats, so its size reaches CHOICES only if no two visits share a
// combination. The loop also pins the order: the aircraft index is the visit modulo PLANES, so
// consecutive visits differ in aircraft.
TEST(SoakCycleTest, TwelveVisitsFlyEveryCombinationOnceAndFlightsAlternateRetryAndMenu) {
    std::set<std::tuple<int, int, int>> seen;
    for (int visit = 0; visit < SoakCycle::CHOICES; ++visit) {
        const SoakCycle::Choice c = SoakCycle::ChoiceAt(visit);
        seen.insert({c.plane, c.terrain, c.weather});
        EXPECT_EQ(c.plane, visit % SoakCycle::PLANES) << "the aircraft changes at every visit";
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(SoakCycle::CHOICES));
    // Visit numbers past the last combination wrap round: CHOICES + 5 has to give the same three
    // indices as 5.
    const SoakCycle::Choice wrapped = SoakCycle::ChoiceAt(SoakCycle::CHOICES + 5), fifth = SoakCycle::ChoiceAt(5);
    EXPECT_EQ(std::tie(wrapped.plane, wrapped.terrain, wrapped.weather), std::tie(fifth.plane, fifth.terrain, fifth.weather));

    // RetryNext keeps its place between calls, so the sequence is only predictable from a Reset.
    // The second Reset below leaves no half-used alternation for later tests in the same process.
    SoakCycle::Reset();
    const bool expected[] = {true, false, true, false};
    for (bool retry : expected) EXPECT_EQ(SoakCycle::RetryNext(), retry);
    SoakCycle::Reset();
}

TEST(SoakCycleTest, RefusesStartsItCannotCycle) {
    // Each entry pairs a command line with a part of the message expected on the error stream; the
    // run must also return 2.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--soak", "--scene", "F22"}, "--soak starts at the main menu"},
        {{"--headless", "--soak", "--input", "x.json"}, "--soak flies with the bot alone"},
    };
    for (const auto& [args, message] : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(aeroduel::RunMain(args, out, err), 2);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

TEST(SoakCycleTest, AMissionFromTheMenuIsRetriedThenTheMenuOpensTheNextAircraft) {
    const fs::path dir = fs::temp_directory_path() / ("aeroduel_soak_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The storage directory is switched before DeleteAll, so the wipe acts on the temporary
    // directory and not on the preferences in use before.
    engine::Preferences::SetStorageDirectory(dir.string());
    engine::Preferences::DeleteAll();
    std::vector<std::string> lines;
    std::string summary;
    {
        // The capture lives only in this block, so the soak lines are copied out for the checks
        // that follow it.
        engine::LogCapture log;
        std::ostringstream out, err;
        EXPECT_EQ(aeroduel::RunMain({"--headless", "--soak", "--seconds", "320"}, out, err), 0) << err.str();
        summary = out.str();
        for (const std::string& t : log.Texts(engine::LogLevel::Info))
            if (t.rfind("soak: ", 0) == 0) lines.push_back(t);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    EXPECT_NE(summary.find("\"errors\":0"), std::string::npos) << summary;
    // A fatal check, because the lines below index the first two entries.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("mission 1 \"F18\" plane 0 area 0 weather 0 from-menu"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("mission 2 \"F18\" plane 0 area 0 weather 0 retry"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("kB; objects "), std::string::npos) << lines[1];
    // Back in the menu after the retry, the next visit stored the next aircraft.
    EXPECT_EQ(engine::Preferences::GetInt("pPPlane", -1), 1);
    // Preferences stop pointing at the temporary directory before it is deleted.
    engine::Preferences::SetStorageDirectory("");
    fs::remove_all(dir);
}

} // namespace
