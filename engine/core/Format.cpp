/*
 * Turns values into text and drops that text into numbered placeholders. Each ToText overload
 * handles one kind of value, and both floating-point overloads share ShortestText, which searches
 * for the fewest digits that still read back as the same number. FormatArgs works on texts already
 * made, so it needs no knowledge of types: it walks the format once and writes to a new string.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ToText(const std::string& s) { return s; }
std::string ToText(std::string_view s) { return std::string(s); }
std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
std::string ToText(bool b) { return b ? "True" : "False"; }
std::string ToText(char c) { return std::string(1, c); }
std::string ToText(long long v) { return std::to_string(v); }
std::string ToText(unsigned long long v) { return std::to_string(v); }

namespace {
// Round-trip text with the fewest significant digits, written the way the
// game's messages expect: plain decimals, exponent form only for very large
// or very small magnitudes ("1E-05", "1E+10").
template <class F>
std::string ShortestText(F v, int maxDigits) {
    // NaN compares unequal to itself, so the read-back test below could not succeed for it; it is
    // settled here first.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[64];
    int digits = 1;
    // Each pass prints one more significant digit and parses it back in the caller's own type F.
    // The float 0.1 stops at one digit, because "1e-01" already reads back as the same float.
    for (; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        F back = static_cast<F>(std::strtod(buf, nullptr));
        if (back == v) break;
    }
    // A loop that ran out without a match leaves digits one past the limit.
    if (digits > maxDigits) digits = maxDigits;
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
    // Split mantissa and exponent.
    std::string s(buf);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string mant = s.substr(0, e);
    bool neg = mant[0] == '-';
    if (neg) mant.erase(0, 1);
    std::string ds;
    for (char c : mant)
        if (c != '.') ds += c;
    while (ds.size() > 1 && ds.back() == '0') ds.pop_back();
    std::string out;
    // The exponent is that of the first digit: 0.0001 has -4 and stays plain, 0.00001 has -5 and
    // becomes "1E-05".
    if (exponent < -4 || exponent >= 15) {
        out = ds.substr(0, 1);
        if (ds.size() > 1) {
            out += '.';
            out.append(ds, 1); // not "." + substr: GCC 12 warns falsely on that form
        }
        char eb[16];
        std::snprintf(eb, sizeof eb, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += eb;
    } else if (exponent < 0) {
        // For 0.05 the exponent is -2 and ds is "5", so one zero goes in between: "0.05".
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + ds;
    } else {
        size_t intDigits = static_cast<size_t>(exponent) + 1;
        // Trailing zeros were stripped above, so whole numbers get them back: 2850 has ds "285"
        // and four integer digits, hence one zero is added.
        if (ds.size() <= intDigits) {
            out = ds + std::string(intDigits - ds.size(), '0');
        } else {
            out = ds.substr(0, intDigits) + "." + ds.substr(intDigits);
        }
    }
    return neg ? "-" + out : out;
}
} // namespace

std::string ToText(float v) { return ShortestText<float>(v, 9); }
std::string ToText(double v) { return ShortestText<double>(v, 17); }

std::string FormatArgs(std::string_view fmt, const std::string* args, size_t count) {
    std::string out;
    out.reserve(fmt.size() + 16);
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '{') {
            // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}"
            // whatever the arguments are.
            if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            size_t close = fmt.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view inner = fmt.substr(i + 1, close - i - 1);
                bool digits = !inner.empty();
                size_t idx = 0;
                for (char d : inner) {
                    if (d < '0' || d > '9') { digits = false; break; }
                    idx = idx * 10 + static_cast<size_t>(d - '0');
                }
                // If the index is not a number or has no argument, just the brace is copied and
                // the scan goes on behind it, which leaves the placeholder as written.
                if (digits && idx < count) {
                    // The argument's text is appended without being scanned, so braces inside it
                    // stay as they are.
                    out += args[idx];
                    i = close;
                    continue;
                }
            }
            out += c;
        } else if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
            out += '}';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace engine
