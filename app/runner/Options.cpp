/*
 * Turns the command line into a RunnerOptions, or into nothing plus an error text for the user.
 * ParseOptions reads the arguments from left to right, checking each value as it comes, and tests
 * the combinations only once all are known. The helpers at the top accept a number only if the
 * whole text belongs to it.
 */
#include "app/runner/Options.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace aeroduel {

namespace {
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // "5s" stops after one of two characters and is refused. "inf" and "nan" are numbers to
        // stod, so they need the finite test.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        // stod throws on text without a number and on values out of range; both simply count as
        // invalid.
        return false;
    }
}

// A stream drops trailing zeros, so a message shows 2.5 where std::to_string would give 2.500000.
std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character that does not fit, so the end pointer must be
    // checked too: "12x" leaves the x over. Empty text, a leading space or plus sign, and overflow
    // are refused as well.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

std::string UsageText() {
    return "usage: aeroduel [--headless | --offscreen] [--scene NAME] [--seconds N] [--seed S]\n"
           "                [--input SCRIPT] [--trace FILE] [--trace-objects A,B]\n"
           "                [--screenshot FILE --at T] [--fps N] [--width W --height H]\n"
           "                [--fullscreen] [--autoplay] [--record FILE] [--list-scenes] [--help]\n";
}

// Stops at the first problem. When an option with a single value is repeated, the last one counts.
// --help does not end the parsing, so a bad option after it is still an error.
std::optional<RunnerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions o;
    bool sawAt = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option. It is taken
            // as it stands, even if it starts with dashes.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--offscreen") o.offscreen = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--list-scenes") o.listScenes = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--record") { if (!value(o.recordFile)) return std::nullopt; }
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--input") { if (!value(o.inputScript)) return std::nullopt; }
        else if (a == "--trace") { if (!value(o.traceFile)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshotFile)) return std::nullopt; }
        else if (a == "--trace-objects") {
            if (!value(v)) return std::nullopt;
            std::stringstream ss(v);
            std::string part;
            // Empty parts are dropped, so "A,,B" gives A and B. A second --trace-objects adds to
            // the list.
            while (std::getline(ss, part, ','))
                if (!part.empty()) o.traceObjects.push_back(part);
        } else if (a == "--seconds" || a == "--at") {
            double d;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, d) || d < 0) {
                error = "option " + a + " needs a number of seconds >= 0, got \"" + v + "\"";
                return std::nullopt;
            }
            if (d > MAX_SECONDS) {
                error = "option " + a + " allows at most " + std::to_string(static_cast<long>(MAX_SECONDS)) +
                        " seconds, got \"" + v + "\"";
                return std::nullopt;
            }
            // sawAt records that --at was typed, whatever its value, for the check after the loop.
            if (a == "--seconds") o.seconds = d;
            else { o.screenshotAt = d; sawAt = true; }
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return std::nullopt;
            // Parsed as long long so that 4294967296 is seen as too large instead of wrapping to 0
            // in the 32-bit seed.
            if (!ParseInt(v, n) || n < 0 || n > 4294967295LL) {
                error = "option --seed needs an integer from 0 to 4294967295, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--fps" || a == "--width" || a == "--height") {
            long long n;
            if (!value(v)) return std::nullopt;
            const bool isFps = a == "--fps";
            // The bounds also go into the message below, so the text stays right when a limit
            // changes.
            const long long lo = isFps ? 1 : MIN_SIZE, hi = isFps ? MAX_FPS : MAX_SIZE;
            if (!ParseInt(v, n) || n < lo || n > hi) {
                error = "option " + a + " needs an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", got \"" + v + "\"";
                return std::nullopt;
            }
            if (isFps) o.fps = static_cast<int>(n);
            else if (a == "--width") o.width = static_cast<int>(n);
            else o.height = static_cast<int>(n);
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // These checks wait for the end of the loop, so the order of the options does not matter: --at
    // may come before --screenshot.
    if (sawAt && o.screenshotFile.empty()) {
        error = "--at needs --screenshot FILE";
        return std::nullopt;
    }
    if (o.headless && o.offscreen) {
        error = "--headless and --offscreen cannot be used together (--offscreen already runs without a window)";
        return std::nullopt;
    }
    if (o.headless && !o.screenshotFile.empty()) {
        error = "--screenshot needs a GL context, which --headless does not make: use --offscreen";
        return std::nullopt;
    }
    // Uses the defaults for whichever of the two was not given. Equal times pass: a shot at 5 fits
    // a run of 5 seconds.
    if (!o.screenshotFile.empty() && o.screenshotAt > o.seconds) {
        error = "--at " + Seconds(o.screenshotAt) + " lies past the end of the run (--seconds " + Seconds(o.seconds) + ")";
        return std::nullopt;
    }
    return o;
}

} // namespace aeroduel
