// Every test process keeps the player's preferences in a folder of its
// own, removed when it ends: tests that run at the same time (ctest -j, or
// two checkouts on one machine) never read each other's choices, and none
// of them writes into the player's real configuration.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct IsolatedConfig {
    IsolatedConfig() {
        std::string pattern = (std::filesystem::temp_directory_path() / "aeroduel-test-config-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir = pattern;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~IsolatedConfig() {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

const IsolatedConfig g_IsolatedConfig;

} // namespace
