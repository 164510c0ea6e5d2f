/*
 * Exercises a process-wide key-value store that keeps ints, floats and strings in one JSON file.
 * The fixture points the store at a fresh temporary folder, and pointing it at the same folder
 * again makes it read the disk, which is how the tests tell saved values from values still in
 * memory. A LogCapture has to exist before the call under test, since its error count is part of
 * what is checked. The later tests fork real writer processes, kill them in the middle of their
 * work and let the parent inspect what they left in the folder.
 */
#include "engine/data/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Preferences;

namespace {

std::string ReadFile(const fs::path& path) {
    // Binary mode hands back the bytes untouched, so contents with zero bytes or line ends can be
    // compared exactly.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Opening for output empties a file that already exists. The stream closes when the function
    // returns, so the bytes are in place before the caller reloads.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> DirectoryEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order; sorting makes the result comparable
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own empty storage folder.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "aeroduel-prefs-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer it is given, so the string must be
        // writable and holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        Preferences::SetStorageDirectory(m_Dir.string());
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw, so a failed cleanup cannot turn a passing test
        // into a failing one.
        fs::remove_all(m_Dir, ec);
    }
    fs::path File() const { return m_Dir / "prefs.json"; }
    // Must drop what is held in memory and load the file again, although the folder is the same.
    // The persistence checks below rest on this.
    void Reload() { Preferences::SetStorageDirectory(m_Dir.string()); }

    fs::path m_Dir;
};

} // namespace

TEST_F(PreferencesTest, AbsentKeysReadAsDefaultsWithoutTouchingDisk) {
    LogCapture log;
    // Without a second argument the getter falls back to zero; with one, it returns that value.
    // Neither case may log an error.
    EXPECT_EQ(Preferences::GetInt("pPPlane"), 0);
    EXPECT_EQ(Preferences::GetInt("pPQuality", 3), 3);
    for (const char* key : {"RollSensivity", "PitchSensivity", "UseGyroSystem", "PitchOffset", "HandeNess", "CockpitView"})
        EXPECT_EQ(Preferences::GetFloat(key), 0.0f) << key;
    EXPECT_EQ(Preferences::GetFloat("PitchOffset", 0.25f), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "");
    EXPECT_EQ(Preferences::GetString("name", "pilot"), "pilot");
    EXPECT_FALSE(Preferences::HasKey("pPPlane"));
    EXPECT_EQ(Preferences::StoragePath(), File().string());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(fs::exists(File())) << "reading must not create the file";
}

TEST_F(PreferencesTest, ValuesSurviveAReloadExactly) {
    const std::vector<std::pair<std::string, int>> ints = {{"pPPlane", 2}, {"neg", -17}, {"min", INT_MIN}, {"max", INT_MAX}};
    // Floats are compared with exact equality after the reload. 0.1f has no exact binary form, and
    // FLT_MAX and FLT_TRUE_MIN are the two ends of the positive range, so text written with too
    // few digits would show up here.
    const std::vector<std::pair<std::string, float>> floats = {
        {"PitchOffset", 0.1f}, {"RollSensivity", -3.25f}, {"big", FLT_MAX}, {"tiny", FLT_TRUE_MIN}, {"whole", 1.0f}};
    // The explicit lengths 7 and 3 keep the zero byte inside the key and the value; built from a
    // plain literal, both strings would stop at it.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"utf8", "Ω ✈ 日本 🛩"},
        {"escapes", "quote\" backslash\\ newline\n tab\t"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"ключ ✈", "value"},
    };
    for (auto& [k, v] : ints) Preferences::SetInt(k, v);
    for (auto& [k, v] : floats) Preferences::SetFloat(k, v);
    for (auto& [k, v] : strings) Preferences::SetString(k, v);

    Reload();
    LogCapture log;
    // The fallback 12345 is none of the stored numbers, so a lost key fails the comparison instead
    // of passing by accident.
    for (auto& [k, v] : ints) EXPECT_EQ(Preferences::GetInt(k, 12345), v) << k;
    for (auto& [k, v] : floats) EXPECT_EQ(Preferences::GetFloat(k, 12345.0f), v) << k;
    for (auto& [k, v] : strings) EXPECT_EQ(Preferences::GetString(k, "default"), v) << k;
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PreferencesTest, IntFloatAndStringAreDistinctKinds) {
    Preferences::SetFloat("CockpitView", 1.0f);
    Preferences::SetString("label", "7");
    Preferences::SetInt("pPTerrain", 1);
    Reload(); // a whole float must stay a float in the file

    // A getter answers for its own kind and does not convert: the float 1.0 read as an int gives
    // the fallback -1, and the int 1 read as a float gives 9.0.
    EXPECT_EQ(Preferences::GetInt("CockpitView", -1), -1);
    EXPECT_EQ(Preferences::GetString("CockpitView", "d"), "d");
    EXPECT_EQ(Preferences::GetFloat("CockpitView"), 1.0f);
    EXPECT_EQ(Preferences::GetInt("label"), 0);
    EXPECT_EQ(Preferences::GetFloat("pPTerrain", 9.0f), 9.0f);
    EXPECT_TRUE(Preferences::HasKey("CockpitView"));

    // Setting another kind replaces the value and its kind.
    Preferences::SetInt("CockpitView", 3);
    // The reload shows that the old float entry is gone from the file as well. A key left in two
    // sections would make the whole file count as corrupt, as the "same key twice" case further
    // down shows.
    Reload();
    EXPECT_EQ(Preferences::GetInt("CockpitView"), 3);
    EXPECT_EQ(Preferences::GetFloat("CockpitView", -1.0f), -1.0f);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllAreWrittenThrough) {
    Preferences::SetInt("pPPlane", 1);
    Preferences::SetInt("pPWeather", 1);
    Preferences::SetFloat("HandeNess", 1.0f);
    Preferences::DeleteKey("pPPlane");
    Preferences::DeleteKey("never-set"); // harmless
    // There is no Save call before this, so the deletion has to reach the disk by itself.
    Reload();
    EXPECT_FALSE(Preferences::HasKey("pPPlane"));
    EXPECT_EQ(Preferences::GetInt("pPWeather"), 1);

    // Deleting everything leaves a file without these keys, not a missing file, as the last check
    // confirms.
    Preferences::DeleteAll();
    Reload();
    EXPECT_FALSE(Preferences::HasKey("pPWeather"));
    EXPECT_FALSE(Preferences::HasKey("HandeNess"));
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PreferencesTest, WritesLeaveOnlyTheFinalFileAndCreateTheFolder) {
    const fs::path nested = m_Dir / "a" / "b";
    Preferences::SetStorageDirectory(nested.string());
    // Writes 0 to 4 in turn, so the file must end with 4. Repeated writes give a leftover
    // temporary file several chances to appear.
    for (int i = 0; i < 5; ++i) Preferences::SetInt("pPQuality", i);
    EXPECT_EQ(DirectoryEntries(nested), std::vector<std::string>{"prefs.json"}) << "no temporary file may remain";
    // This also fixes the text layout: one space between the colon and the number.
    EXPECT_NE(ReadFile(nested / "prefs.json").find("\"pPQuality\": 4"), std::string::npos);
}

struct CorruptCase {
    const char* name;
    // A std::string, not a C string, because the garbage case has a zero byte among its 11 bytes.
    std::string bytes;
    const char* reason; // part of the error text
};

TEST_F(PreferencesTest, CorruptFileIsReportedOnceTreatedAsEmptyAndKept) {
    // The numeric cases sit just past what the types can hold: 4294967296 is 2^32, which would
    // become 0 if cut to 32 bits, and 1e300 is far above the float maximum of about 3.4e38. One
    // bad entry is enough to make the whole file count as empty.
    const std::vector<CorruptCase> cases = {
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe", 11), "parse error"},
        {"empty", "", "parse error"},
        {"truncated", "{\"int\": {\"pPPlane\": 2}, \"float\": {\"Pitch", "parse error"},
        {"top level array", "[1, 2]", "top level is not an object"},
        {"string in int section", R"({"int": {"pPPlane": "two"}})", "/int/pPPlane is not an integer"},
        {"float in int section", R"({"int": {"pPPlane": 1.5}})", "/int/pPPlane is not an integer"},
        {"int out of range", R"({"int": {"pPPlane": 4294967296}})", "/int/pPPlane does not fit an int"},
        {"string in float section", R"({"float": {"PitchOffset": "x"}})", "/float/PitchOffset is not a number"},
        {"float out of range", R"({"float": {"PitchOffset": 1e300}})", "/float/PitchOffset is out of float range"},
        {"number in string section", R"({"string": {"s": 3}})", "/string/s is not a string"},
        {"section not an object", R"({"int": 3})", "/int is not an object"},
        {"unknown section", R"({"ints": {}})", "unknown section"},
        {"same key twice", R"({"int": {"k": 1}, "float": {"k": 2.0}})", "more than one kind"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Running the fixture steps by hand gives each case a new folder, so a prefs.json.corrupt
        // kept by one case cannot satisfy the check of the next. The framework's own TearDown
        // removes the last folder.
        TearDown();
        SetUp();
        // Written after SetUp has already pointed the store at the empty folder, so the bad bytes
        // are first seen by the Reload below, with the log capture in place.
        WriteFile(File(), c.bytes);

        LogCapture log;
        Reload();
        EXPECT_EQ(Preferences::GetInt("pPPlane", -1), -1);
        EXPECT_EQ(Preferences::GetFloat("PitchOffset"), 0.0f);
        EXPECT_FALSE(Preferences::HasKey("k"));
        // Three reads have happened since the reload, so this also shows that reading does not
        // repeat the report.
        ASSERT_EQ(log.Errors().size(), 1u) << "reported exactly once";
        const std::string error = log.Errors()[0];
        EXPECT_NE(error.find(File().string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(ReadFile(File()), c.bytes) << "nothing touches the file before the first write";

        // The first write is the moment when the bad bytes are set aside under the .corrupt name;
        // until then they stay in prefs.json.
        Preferences::SetInt("pPWeather", 1);
        EXPECT_EQ(ReadFile(m_Dir / "prefs.json.corrupt"), c.bytes) << "the player's old file is kept";
        Reload();
        EXPECT_EQ(Preferences::GetInt("pPWeather"), 1);
        EXPECT_EQ(log.Errors().size(), 1u) << "the new file reads cleanly";
    }
}

TEST_F(PreferencesTest, UnwritableFolderLogsOnceAndKeepsValuesInMemory) {
    // A regular file where the folder should be: no write can succeed, even as root.
    const fs::path blocker = m_Dir / "blocker";
    WriteFile(blocker, "x");
    const fs::path dir = blocker / "aeroduel";
    Preferences::SetStorageDirectory(dir.string());

    LogCapture log;
    Preferences::SetInt("pPPlane", 2);
    Preferences::SetFloat("PitchOffset", 0.5f);
    ASSERT_EQ(log.Errors().size(), 1u) << "one report per failure streak, not one per Set";
    EXPECT_NE(log.Errors()[0].find((dir / "prefs.json").string()), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(Preferences::GetInt("pPPlane"), 2);
    EXPECT_EQ(Preferences::GetFloat("PitchOffset"), 0.5f);

    // Once the folder can be made, Save writes what was kept in memory.
    fs::remove(blocker);
    // Save must come before the folder is set again, because setting it reads from disk and would
    // drop values that were never written.
    Preferences::Save();
    Preferences::SetStorageDirectory(dir.string());
    EXPECT_EQ(Preferences::GetInt("pPPlane"), 2);
    EXPECT_EQ(Preferences::GetFloat("PitchOffset"), 0.5f);
    // Still the one error from the failed writes: neither the late Save nor the reload adds
    // another.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PreferencesTest, ValuesJsonCannotHoldAreRefused) {
    LogCapture log;
    Preferences::SetFloat("PitchOffset", NAN);
    Preferences::SetFloat("RollSensivity", INFINITY);
    Preferences::SetString("bad", "\xC3\x28");  // invalid UTF-8 value
    Preferences::SetInt("\xFF key", 1);         // invalid UTF-8 key
    // Each refused value has its own report, unlike failed disk writes, where a streak is reported
    // once.
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_FALSE(Preferences::HasKey("PitchOffset"));
    EXPECT_FALSE(Preferences::HasKey("bad"));
    Preferences::SetInt("good", 1);
    Reload();
    EXPECT_EQ(Preferences::GetInt("good"), 1) << "the file stays readable";
    EXPECT_EQ(log.Errors().size(), 4u);
}

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // A value of nullopt removes the variable, which is a different state from setting it to some
    // text.
    ScopedEnv(const char* name, std::optional<std::string> value) : m_Name(name) {
        // Copied into a string before the change, because setenv may invalidate the pointer getenv
        // returned. If the variable was not set, m_Old stays empty and the destructor unsets it
        // again.
        if (const char* old = std::getenv(name)) m_Old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_Old) setenv(m_Name, m_Old->c_str(), 1);
        else unsetenv(m_Name);
    }

private:
    // Not a copy: the name must outlive the object, as the string literals used here do.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

} // namespace

TEST_F(PreferencesTest, DefaultFolderFollowsXdgThenHomeThenCurrentFolder) {
    const std::string base = m_Dir.string();
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
        bool infoLogged;
    };
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME. With neither variable set, the
    // file lands in the current folder, and that row is the one that logs an Info line.
    const std::vector<Case> cases = {
        {base + "/xdg", base + "/home", base + "/xdg/aeroduel/prefs.json", false},
        {std::nullopt, base + "/home", base + "/home/.config/aeroduel/prefs.json", false},
        {std::string(""), base + "/home", base + "/home/.config/aeroduel/prefs.json", false},
        {std::string("relative/xdg"), base + "/home", base + "/home/.config/aeroduel/prefs.json", false},
        {std::nullopt, std::nullopt, "./prefs.json", true},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        LogCapture log;
        // The folder is worked out from the environment during this call, so both variables must
        // already be in place.
        Preferences::SetStorageDirectory("");
        EXPECT_EQ(Preferences::StoragePath(), c.expected);
        EXPECT_EQ(!log.Texts(engine::LogLevel::Info).empty(), c.infoLogged) << c.expected;
    }
    // The last row left the store on the current folder; go back to the test's own.
    Preferences::SetStorageDirectory(base);
}

// ---------------------------------------------------------------- killed writers

namespace {

// A writer process: stores generation n under "<id>.a", then under "<id>.b",
// with a large payload so that a kill often lands in the middle of a write.
// Runs until killed (or a bound of writes).
[[noreturn]] void WriterLoop(const fs::path& dir, const std::string& id, unsigned seed) {
    Preferences::SetStorageDirectory(dir.string());
    // Stored before the counters, so a file that has "<id>.a" also has the full 65536-byte
    // payload.
    Preferences::SetString(id + ".pad", std::string(64 * 1024, static_cast<char>('a' + seed % 26)));
    // A kill between "a" and "b" in the last round left b one behind: catch up first.
    const int start = Preferences::GetInt(id + ".a");
    // Say the file holds a = 5 and b = 4. Going straight on to a = 6 would leave b two behind and
    // break the rule the parent checks, so b is raised to 5 first. In a new folder both start from
    // 0.
    Preferences::SetInt(id + ".b", start);
    for (int n = start + 1; n < 100000; ++n) {
        Preferences::SetInt(id + ".a", n);
        Preferences::SetInt(id + ".b", n);
    }
    // _exit skips the exit handlers and stream buffers that the child inherited from the test
    // process, so nothing runs or prints twice.
    _exit(0);
}

pid_t StartWriter(const fs::path& dir, const std::string& id, unsigned seed) {
    const pid_t pid = fork();
    // In the child fork returns 0, and WriterLoop never returns, so only the parent gets past this
    // line. It returns the child's pid, or -1 if the fork failed, which the caller asserts on.
    if (pid == 0) WriterLoop(dir, id, seed);
    return pid;
}

// The file must read without error and hold one complete write of a writer:
// "b" is the generation of "a" or the one before it.
void ExpectCompleteState(const fs::path& dir, const std::vector<std::string>& ids, const std::string& round) {
    LogCapture cap;
    Preferences::SetStorageDirectory(dir.string());
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(cap.Errors().empty()) << round << ": " << cap.Errors().front().substr(0, 300);
    for (const std::string& id : ids) {
        // A writer may be killed before its first counter write, and the one-writer rounds begin
        // before "w1" has run at all.
        if (!Preferences::HasKey(id + ".a")) continue;
        // A stored a is at least 1, so a missing b, read as -1, matches neither a nor a - 1 and
        // fails.
        const int a = Preferences::GetInt(id + ".a"), b = Preferences::GetInt(id + ".b", -1);
        EXPECT_TRUE(b == a || b == a - 1) << round << ": " << id << ".a = " << a << ", " << id << ".b = " << b;
        EXPECT_EQ(Preferences::GetString(id + ".pad").size(), 64u * 1024) << round;
    }
}

} // namespace

TEST_F(PreferencesTest, KilledWritersAlwaysLeaveACompleteFile) {
    // One writer killed at random moments, then two writers at once. The
    // file always reads and holds a complete old or new state, and the
    // temporaries of the killed writers are gone after the next load.
    struct Round {
        int writers;
        int times;
    };
    unsigned seed = 12345;
    // A linear congruential generator on unsigned, where overflow wraps by definition. The fixed
    // seed repeats the delays from run to run, though not the exact point at which a kill lands.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    // Both rounds share one folder, so later writers go on from the counters that killed ones
    // left.
    for (const Round& r : {Round{1, 100}, Round{2, 40}}) {
        for (int i = 0; i < r.times; ++i) {
            const std::string round = std::to_string(r.writers) + " writer(s), round " + std::to_string(i);
            std::vector<pid_t> pids;
            const char* const ids[] = {"w0", "w1"};
            for (int w = 0; w < r.writers; ++w) pids.push_back(StartWriter(m_Dir, ids[w], next()));
            for (pid_t pid : pids) ASSERT_GT(pid, 0);
            ::usleep(2000 + next() % 25000);
            // The pause before this is between 2 and 27 milliseconds.
            for (pid_t pid : pids) ::kill(pid, SIGKILL);
            // Waiting makes sure that the writers are gone before the file is read. It also frees
            // their pids, which matters because temporaries carry a pid in their name and those of
            // running processes are kept.
            for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);
            ExpectCompleteState(m_Dir, {"w0", "w1"}, round);
            // Stop at the first broken round, with its file still the latest state, instead of
            // piling up follow-on failures.
            if (HasFailure()) return;
        }
    }
    EXPECT_EQ(DirectoryEntries(m_Dir), std::vector<std::string>{"prefs.json"});
    // The writers got far enough for the test to mean something.
    EXPECT_GT(Preferences::GetInt("w0.a") + Preferences::GetInt("w1.a"), 0);
}

TEST_F(PreferencesTest, TemporariesOfRunningWritersAreKeptAndStaleOnesRemoved) {
    const fs::path mine = m_Dir / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-abcdef");
    const fs::path dead = m_Dir / "prefs.json.tmp-999999999-abcdef"; // beyond any pid
    // Has the same live pid as the first file but is made an hour old below, so a running process
    // alone does not keep a temporary.
    const fs::path old = m_Dir / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-olddd");
    WriteFile(mine, "{");
    WriteFile(dead, "{");
    WriteFile(old, "{");
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(1));
    Reload();
    // Loading does the cleanup. No prefs.json appears, because nothing was set.
    EXPECT_EQ(DirectoryEntries(m_Dir), std::vector<std::string>{mine.filename().string()});
}
