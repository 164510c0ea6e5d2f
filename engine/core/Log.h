#pragma once
// The engine's log: error, warning and info lines, with composite-format
// placeholders ("{0}", "{1}", ...) and a sink that tests can capture.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Error(std::string_view text) { Write(LogLevel::Error, std::string(text)); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, std::string(text)); }
    static void Info(std::string_view text) { Write(LogLevel::Info, std::string(text)); }

    template <class A, class... R>
    static void Error(std::string_view fmt, const A& a, const R&... r) { Write(LogLevel::Error, Format(fmt, a, r...)); }
    template <class A, class... R>
    static void Warning(std::string_view fmt, const A& a, const R&... r) { Write(LogLevel::Warning, Format(fmt, a, r...)); }
    template <class A, class... R>
    static void Info(std::string_view fmt, const A& a, const R&... r) { Write(LogLevel::Info, Format(fmt, a, r...)); }

    static void Write(LogLevel level, const std::string& text);

    // Replaces the output sink (default: stderr). Returns the previous one.
    static Sink SetSink(Sink sink);
    // Level below which nothing reaches the sink (counts still run).
    static void SetMinimumLevel(LogLevel level);

    // Number of lines written at each level since start (or the last reset).
    static uint64_t Count(LogLevel level);
    static void ResetCounts();
};

// Collects every log line while alive; the previous sink is restored after.
// Used by tests to assert exact texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_Entries; }
    std::vector<std::string> Texts(LogLevel level) const;
    std::vector<std::string> Errors() const { return Texts(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Texts(LogLevel::Warning); }
    bool Contains(std::string_view text) const;
    void Clear() { m_Entries.clear(); }

private:
    std::vector<LogEntry> m_Entries;
    Log::Sink m_Previous;
};

} // namespace engine
