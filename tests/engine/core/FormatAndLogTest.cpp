// Composite formatting as the game's messages use it, and log capture.

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// Compares Format results with exact texts in one table, then checks that a LogCapture in scope
// collects messages by level. Arguments are picked by index, so they can be swapped or repeated;
// doubled braces give literal ones, and an index with no argument stays in the text as written.
// Floats drop needless digits, so 2850.0f gives "2850", while 1e-5f gives "1E-05".
TEST(FormatTest, CompositePlaceholders) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {Format("{0} Pool", "Missile"), "Missile Pool"},
        {Format("{0}{1}", "Missile(Clone)", 1), "Missile(Clone)1"},
        {Format("GetPool():There is no named {0} Pool in m_PoolsDictionary", "Bullet"),
         "GetPool():There is no named Bullet Pool in m_PoolsDictionary"},
        {Format("{1} before {0}", "a", "b"), "b before a"},
        {Format("{0} and {0}", 3), "3 and 3"},
        {Format("{{0}} is literal", 1), "{0} is literal"},
        {Format("{2} missing stays", 1), "{2} missing stays"},
        {Format("no args"), "no args"},
        {Format("{0}", 0.5f), "0.5"},
        {Format("{0}", 2850.0f), "2850"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", -3.25), "-3.25"},
        {Format("{0}", 1e-5f), "1E-05"},
        {Format("{0}", true), "True"},
        {Format("{0}", -42), "-42"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(LogTest, CaptureSeesExactTextsAndLevels) {
    LogCapture cap;
    // Only the difference is checked below, so errors logged earlier in the same process do not
    // matter.
    uint64_t before = Log::Count(LogLevel::Error);
    Log::Error("This poolItem has already been recycle !");
    Log::Warning("warn {0}", 1);
    Log::Info("info");
    EXPECT_EQ(cap.Errors(), std::vector<std::string>{"This poolItem has already been recycle !"});
    EXPECT_EQ(cap.Warnings(), std::vector<std::string>{"warn 1"});
    EXPECT_TRUE(cap.Contains("info"));
    EXPECT_EQ(Log::Count(LogLevel::Error), before + 1);
}

} // namespace
