/*
 * Counts each line by level, then passes it to the installed sink or, without one, prints it to
 * stderr. Sink and minimum level are shared state behind one mutex, while the counters are
 * atomics. LogCapture installs itself as the sink for its lifetime and puts the earlier one back
 * at the end.
 */
#include "engine/core/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    LogLevel minimum = LogLevel::Info;
    std::array<std::atomic<uint64_t>, 3> counts{};
};

LogState& State() {
    static LogState s;
    return s;
}

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Error: return "error";
        case LogLevel::Warning: return "warning";
        default: return "info";
    }
}
} // namespace

void Log::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    s.counts[static_cast<size_t>(level)].fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(s.mutex);
    // The sink runs with the mutex held, so it must not log or change the sink itself. It receives
    // lines of every level; the minimum applies to the stderr output.
    if (s.sink) {
        s.sink(level, text);
        return;
    }
    if (level < s.minimum) return;
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
}

Log::Sink Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    Sink old = std::move(s.sink);
    s.sink = std::move(sink);
    return old;
}

void Log::SetMinimumLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.minimum = level;
}

uint64_t Log::Count(LogLevel level) { return State().counts[static_cast<size_t>(level)].load(); }

void Log::ResetCounts() {
    for (auto& c : State().counts) c.store(0);
}

LogCapture::LogCapture() {
    // The sink holds this object's address. Nested captures must end in reverse order of creation,
    // since each one restores the sink it found.
    m_Previous = Log::SetSink([this](LogLevel l, const std::string& t) { m_Entries.push_back({l, t}); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_Previous)); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : m_Entries)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : m_Entries)
        if (e.text == text) return true;
    return false;
}

} // namespace engine
