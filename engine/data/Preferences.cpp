/*
 * Holds the player's settings in memory and mirrors them in one JSON file. The file is read on
 * first use; after that, reads come from memory, and each real change rewrites the whole file at
 * once. All access goes through one shared state under its mutex: the public functions or the
 * Store and Fetch helpers lock it, load if needed and then work on the map. Setters check their
 * input before it reaches the map, so that what is written can be read back. A failed write loses
 * nothing in memory and leaves the state marked dirty for a later try.
 */
#include "engine/data/Preferences.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <iterator>
#include <variant>

#include <nlohmann/json.hpp>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

constexpr const char* FILE_NAME = "prefs.json";
constexpr const char* CORRUPT_SUFFIX = ".corrupt";
// One section of the file per kind, so a value's kind survives a reload
// exactly (a float 1.0 never comes back as an int).
constexpr const char* INT_SECTION = "int";
constexpr const char* FLOAT_SECTION = "float";
constexpr const char* STRING_SECTION = "string";

// The internal helpers that take a State& expect the caller to hold the mutex. It is not
// recursive, so they must not lock it again.
struct State {
    std::mutex mutex;
    std::string overrideDir;
    bool loaded = false;
    // Worked out in Load; later changes to the environment have no effect until the next Load.
    std::string path;
    // One map for all kinds, so a key has one kind at a time: storing it as another kind replaces
    // the old value.
    std::map<std::string, Value> values;
    bool keepOldFile = false;    // the file on disk is unreadable: move it aside before writing
    bool dirty = false;          // memory holds changes the file does not
    bool writeErrorReported = false;
};

State& GetState() {
    static State state;
    return state;
}

// Walks the text one code point at a time. The bytes C3 A9, for example, have a two-byte lead: cp
// starts as 3, takes in six bits of A9 (0x29) and ends as 0xE9.
bool IsValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra;
        uint32_t cp;
        if (c < 0x80) { ++p; continue; }
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        // The sequence needs extra + 1 bytes, so it is cut off when no more than `extra` remain;
        // this also keeps the loop below inside the text.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        static constexpr uint32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
        // Refuses code points written with more bytes than they need (C0 80 decodes to 0, below
        // the two-byte minimum of 0x80), surrogates, and values beyond the Unicode range.
        if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

// The first match wins: the override, then XDG_CONFIG_HOME, then .config under HOME, then the
// current folder.
std::string ResolveDirectory(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "aeroduel").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return (fs::path(home) / ".config" / "aeroduel").string();
    Log::Info("Preferences: neither XDG_CONFIG_HOME nor HOME is set; keeping preferences in the current folder");
    return ".";
}

// Parses the file's text into values; on failure returns false with the reason.
bool ParseValues(const std::string& text, std::map<std::string, Value>& values, std::string& error) {
    // All or nothing: one bad entry fails the whole file. `values` may be partly filled by then,
    // so the caller must discard it on false.
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
    if (!root.is_object()) {
        error = "the top level is not an object";
        return false;
    }
    for (auto& [section, members] : root.items()) {
        // An unknown section is refused rather than skipped, because Serialise writes only these
        // three and the next write would drop it. A missing section is fine.
        if (section != INT_SECTION && section != FLOAT_SECTION && section != STRING_SECTION) {
            error = "unknown section \"" + section + "\"";
            return false;
        }
        if (!members.is_object()) {
            error = "/" + section + " is not an object";
            return false;
        }
        for (auto& [key, value] : members.items()) {
            const std::string where = "/" + section + "/" + key;
            Value parsed;
            if (section == INT_SECTION) {
                if (!value.is_number_integer()) { error = where + " is not an integer"; return false; }
                // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t
                // would become -1 and seem to fit.
                const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t(INT_MAX)
                                                             : value.get<int64_t>() >= INT_MIN &&
                                                                   value.get<int64_t>() <= INT_MAX;
                if (!fits) { error = where + " does not fit an int"; return false; }
                parsed = static_cast<int>(value.get<int64_t>());
            } else if (section == FLOAT_SECTION) {
                if (!value.is_number()) { error = where + " is not a number"; return false; }
                const double d = value.get<double>();
                // Checked before the cast, since converting a double beyond float range, such as
                // 1e39, is undefined.
                if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) { error = where + " is out of float range"; return false; }
                parsed = static_cast<float>(d);
            } else {
                if (!value.is_string()) { error = where + " is not a string"; return false; }
                parsed = value.get<std::string>();
            }
            // Fails when another section has already supplied the key; which of the two values is
            // meant cannot be told.
            if (!values.emplace(key, std::move(parsed)).second) {
                error = "key \"" + key + "\" is stored as more than one kind";
                return false;
            }
        }
    }
    return true;
}

void RemoveStaleTemporaries(const std::string& path);

void Load(State& s) {
    // Set even if the read fails below, so a bad file is read and reported once and not on each
    // access.
    s.loaded = true;
    // Everything from an earlier load is reset, so values that were never written are dropped
    // here.
    s.values.clear();
    s.keepOldFile = false;
    s.dirty = false;
    s.writeErrorReported = false;
    s.path = (fs::path(ResolveDirectory(s.overrideDir)) / FILE_NAME).string();
    RemoveStaleTemporaries(s.path);

    std::error_code ec;
    const fs::file_status status = fs::status(s.path, ec);
    // Tested before `ec`, because `ec` can be set for a missing file too.
    if (status.type() == fs::file_type::not_found) return; // first start: nothing stored yet

    std::string error;
    // Parsed into a local map, so a file that fails halfway leaves no entries behind.
    std::map<std::string, Value> values;
    if (ec) {
        error = "cannot be inspected: " + ec.message();
    } else if (!fs::is_regular_file(status)) {
        error = "is not a regular file";
    } else {
        std::ifstream in(s.path, std::ios::binary);
        if (!in) {
            error = std::string("cannot be opened: ") + std::strerror(errno);
        } else {
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (in.bad()) error = "cannot be read";
            else if (!ParseValues(text, values, error)) error = "is corrupt: " + error;
        }
    }
    if (!error.empty()) {
        Log::Error("Preferences: '{0}' {1}; starting with empty preferences (the file is kept as '{0}{2}')",
                   s.path, error, CORRUPT_SUFFIX);
        // Nothing is moved yet. The file stays where it is until the first Write, so a run that
        // only reads leaves it untouched.
        s.keepOldFile = true;
        return;
    }
    s.values = std::move(values);
}

void EnsureLoaded(State& s) {
    if (!s.loaded) Load(s);
}

std::string Serialise(const std::map<std::string, Value>& values) {
    // The three sections are written even when empty.
    Json root = {{FLOAT_SECTION, Json::object()}, {INT_SECTION, Json::object()}, {STRING_SECTION, Json::object()}};
    for (const auto& [key, value] : values) {
        // Widening a float to double is exact, so 0.1f, written as 0.10000000149011612, narrows to
        // the same float on load.
        if (const int* i = std::get_if<int>(&value)) root[INT_SECTION][key] = *i;
        else if (const float* f = std::get_if<float>(&value)) root[FLOAT_SECTION][key] = static_cast<double>(*f);
        else root[STRING_SECTION][key] = std::get<std::string>(value);
    }
    // Keys and strings were checked as UTF-8 on the way in; replace is only a safety net.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void ReportWriteError(State& s, const std::string& path, const std::string& reason) {
    // Each change triggers a write, so a full disk would otherwise log an error for every setting.
    if (s.writeErrorReported) return; // once until a write succeeds again
    s.writeErrorReported = true;
    Log::Error("Preferences: cannot write '{0}': {1}; the values are kept in memory only", path, reason);
}

// Temporary files are "prefs.json.tmp-<pid>-<unique>": each write has its
// own, so two game processes writing at once never truncate each other's.
constexpr const char* TEMP_INFIX = ".tmp-";
// A temporary older than this belongs to no write in progress (a write takes
// milliseconds), even when its process id has been reused since.
constexpr auto STALE_AGE = std::chrono::minutes(10);

#if defined(__unix__) || defined(__APPLE__)
// Flushes the folder's entry list, so a completed rename survives a power cut.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    // Best effort: the new file is already in place, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Creates a fresh temporary next to `path`; returns its name and an open
// descriptor, or an empty name with errno set.
std::string CreateTemp(const std::string& path, int& fd) {
    // mkstemp fills in the six X's inside `name` and creates the file under that unused name. The
    // process id in front is what RemoveStaleTemporaries reads back.
    std::string name = path + TEMP_INFIX + std::to_string(::getpid()) + "-XXXXXX";
    fd = ::mkstemp(name.data());
    return fd < 0 ? std::string() : name;
}

bool WriteAll(int fd, const std::string& text) {
    // write() may take only part of the text, so the loop continues from what is done. An
    // interrupted call is repeated; a result of 0 counts as failure, or the loop might never end.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    // The contents must be on disk before the rename, or a power cut could leave the real name
    // pointing to an incomplete file.
    return ::fsync(fd) == 0;
}

// Signal 0 sends nothing and only tests whether the process exists; EPERM means it exists but
// belongs to someone else. Ids of 0 and below are ruled out first, because kill() takes them as
// process groups.
bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }
#endif

// Removes temporaries that killed or crashed writers left behind; a
// temporary of a process still running is left alone (it may be mid-write).
void RemoveStaleTemporaries(const std::string& path) {
    const fs::path file(path);
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + TEMP_INFIX;
    std::error_code ec;
    // A folder that does not exist yet sets `ec`, and the loop is skipped.
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        bool stale = false;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        // Age alone is enough to call a file stale, and it is the only test on platforms without
        // the process check below.
        if (!timeError && fs::file_time_type::clock::now() - written > STALE_AGE) stale = true;
#if defined(__unix__) || defined(__APPLE__)
        // In "prefs.json.tmp-4711-ab12Cd" the number starts after the prefix and ends at the next
        // dash, giving 4711. A name without a number gives 0, which ProcessAlive treats as not
        // running.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (!ProcessAlive(pid)) stale = true;
#endif
        std::error_code removeError;
        // A failed removal is ignored; the next Load tries again.
        if (stale) fs::remove(it->path(), removeError);
    }
}

// Writes a temporary file completely and to disk, then renames it over the
// real one: the file always holds one complete write, old or new.
void Write(State& s) {
    // Each early return below leaves `dirty` set, so Save can try again.
    const fs::path path(s.path);
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return ReportWriteError(s, s.path, "cannot create the folder: " + ec.message());
    }

    if (s.keepOldFile) {
        const std::string kept = s.path + CORRUPT_SUFFIX;
        // Replaces a file kept aside earlier under the same name. If the old file has vanished
        // meanwhile, there is nothing to keep and the write goes on.
        fs::rename(path, kept, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            // Writing now would destroy the player's old file; keep memory only.
            return ReportWriteError(s, s.path, "the unreadable file cannot be moved to '" + kept + "': " + ec.message());
        }
        // Cleared at once, or the next write would move the good file aside.
        s.keepOldFile = false;
    }

    const std::string text = Serialise(s.values);
#if defined(__unix__) || defined(__APPLE__)
    int fd = -1;
    // The temporary lies in the target's folder because a rename cannot cross file systems.
    const std::string temp = CreateTemp(s.path, fd);
    if (temp.empty()) return ReportWriteError(s, s.path, std::string(std::strerror(errno)));
    bool ok = WriteAll(fd, text);
    // Saved before close() and remove(), which may change errno.
    int savedErrno = errno;
    // close() comes first in the expression so that the descriptor is released even after a failed
    // write; its own failure also counts.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        if (savedErrno == 0) savedErrno = errno;
        fs::remove(temp, ec);
        return ReportWriteError(s, s.path, std::string(std::strerror(savedErrno)));
    }
#else
    static std::atomic<unsigned> counter{0};
    // The 0 takes the place of the process id; counter and clock make the name unique.
    const std::string temp = s.path + TEMP_INFIX + "0-" + std::to_string(counter++) + "-" +
                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) return ReportWriteError(s, s.path, std::string(std::strerror(errno)));
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    int savedErrno = errno;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        fs::remove(temp, ec);
        return ReportWriteError(s, s.path, std::string(std::strerror(savedErrno)));
    }
#endif
    fs::rename(temp, path, ec);
    if (ec) {
        // Taken before the clean-up, which reuses `ec`.
        const std::string reason = ec.message();
        fs::remove(temp, ec);
        return ReportWriteError(s, s.path, reason);
    }
#if defined(__unix__) || defined(__APPLE__)
    // Only after the rename, since it is the new folder entry that has to reach the disk.
    SyncDirectory(path.parent_path());
#endif
    s.dirty = false;
    s.writeErrorReported = false;
}

bool CheckKey(const std::string& key, const char* operation) {
    // Serialise would replace bad bytes, and the key would come back from disk as a different one.
    if (IsValidUtf8(key)) return true;
    Log::Error("Preferences.{0}: the key is not valid UTF-8; nothing stored", operation);
    return false;
}

void Store(const std::string& key, Value value) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    // The comparison covers the kind as well: int 1 over float 1.0 is a change and is written.
    // After a failed write, setting the same value again stops here, so the retry comes from Save
    // or the next real change.
    if (it != s.values.end() && it->second == value) return; // unchanged: no write
    s.values[key] = std::move(value);
    s.dirty = true;
    Write(s);
}

template <class T>
T Fetch(const std::string& key, const T& defaultValue) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    // No conversion between kinds: after SetInt("volume", 1), GetFloat("volume", 0.5f) returns
    // 0.5.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

} // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) { return Fetch<int>(key, defaultValue); }

float Preferences::GetFloat(const std::string& key, float defaultValue) { return Fetch<float>(key, defaultValue); }

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Fetch<std::string>(key, defaultValue);
}

void Preferences::SetInt(const std::string& key, int value) {
    if (CheckKey(key, "SetInt")) Store(key, value);
}

void Preferences::SetFloat(const std::string& key, float value) {
    if (!CheckKey(key, "SetFloat")) return;
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; storing one would make the file unreadable.
        Log::Error("Preferences.SetFloat: the value of '{0}' is not a finite number; nothing stored", key);
        return;
    }
    Store(key, value);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    if (!CheckKey(key, "SetString")) return;
    if (!IsValidUtf8(value)) {
        Log::Error("Preferences.SetString: the value of '{0}' is not valid UTF-8; nothing stored", key);
        return;
    }
    Store(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // True for a key of any kind, so a getter of another kind may still return its default.
    return s.values.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // Deleting an unknown key does not touch the file.
    if (s.values.erase(key) == 0) return;
    s.dirty = true;
    Write(s);
}

void Preferences::DeleteAll() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // Written even when already empty in memory, so a kept-aside unreadable file
    // is replaced by an empty one, as the player asked for a reset.
    s.values.clear();
    s.dirty = true;
    Write(s);
}

void Preferences::Save() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // Changes are written as they are made, so this does something only after a write has failed.
    if (s.dirty) Write(s);
}

void Preferences::SetStorageDirectory(std::string dir) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.overrideDir = std::move(dir);
    // Reloads at once: values from the old folder are dropped from memory and not carried over. An
    // empty `dir` goes back to the default folder.
    Load(s);
}

std::string Preferences::StoragePath() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // The path is known only once Load has run.
    EnsureLoaded(s);
    return s.path;
}

} // namespace engine
