// The mission scenes as a player gets them: each opens from its file and
// runs without a logged error.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runner/Runner.h"

namespace {

// Runs each mission for four simulated seconds through RunMain and judges it by the exit status
// and the JSON summary on its output. Summary keeps the last line that starts with a brace, so
// other output printed around it does no harm.
nlohmann::json Summary(const std::string& out) {
    std::istringstream lines(out);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty() && line.front() == '{') last = line;
    // Parsing without exceptions turns bad JSON into a discarded value, which fails the caller's
    // is_object check just as the null for no line does.
    return last.empty() ? nlohmann::json() : nlohmann::json::parse(last, nullptr, false);
}

class MissionScenesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MissionScenesTest, OpensAndRunsWithoutAnError) {
    std::ostringstream out, err;
    int status = aeroduel::RunMain({"--headless", "--scene", GetParam(), "--seconds", "4", "--seed", "3"}, out, err);
    ASSERT_EQ(status, 0) << err.str();
    nlohmann::json s = Summary(out.str());
    ASSERT_TRUE(s.is_object()) << out.str();
    EXPECT_EQ(s["scene"], GetParam());
    EXPECT_EQ(s["errors"], 0) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionScenesTest, ::testing::Values("F18", "F22", "F35"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
