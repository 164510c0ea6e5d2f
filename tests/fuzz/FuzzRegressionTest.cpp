// Every input that once made a loader fail (crash, undefined behaviour, a
// wrong value taken silently) is kept under fuzz/regressions/<target>/ and
// replayed here through the fuzz targets, in every build: the sanitizer
// build turns a returning fault into a failed test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* folder;
    int (*run)(const uint8_t*, size_t);
};

std::vector<fs::path> Inputs(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegression, EveryInputThatOnceFailedLoadsSafely) {
    const Target targets[] = {{"scene", aeroduel::fuzz::SceneFile},
                              {"preferences", aeroduel::fuzz::PreferencesFile},
                              {"input_script", aeroduel::fuzz::InputScriptFile}};
    const fs::path root = fs::path(AERODUEL_SOURCE_DIR) / "fuzz";
    for (const Target& t : targets) {
        // The seed corpus runs too: the targets must take ordinary files.
        for (const char* kind : {"regressions", "corpus"}) {
            const std::vector<fs::path> files = Inputs(root / kind / t.folder);
            EXPECT_FALSE(files.empty()) << (root / kind / t.folder);
            for (const fs::path& f : files) {
                SCOPED_TRACE(f.string());
                std::ifstream in(f, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_EQ(t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            }
        }
    }
}

} // namespace
