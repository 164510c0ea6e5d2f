#pragma once
// Composite formatting: "{0} Pool" with arguments replaces {0}, {1}, ...
// by the arguments' text. "{{" and "}}" give literal braces; an index
// without an argument is left as written.

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

std::string ToText(const std::string& s);
std::string ToText(std::string_view s);
std::string ToText(const char* s);
std::string ToText(bool b);
std::string ToText(char c);
std::string ToText(long long v);
std::string ToText(unsigned long long v);
// Shortest text that reads back as the same float ("0.5", "2850", "1E-05").
std::string ToText(float v);
std::string ToText(double v);

template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, char>)
std::string ToText(T v) {
    if constexpr (std::is_signed_v<T>) return ToText(static_cast<long long>(v));
    else return ToText(static_cast<unsigned long long>(v));
}

template <class T>
    requires std::is_enum_v<T>
std::string ToText(T v) {
    return ToText(static_cast<long long>(v));
}

std::string FormatArgs(std::string_view fmt, const std::string* args, size_t count);

template <class... A>
std::string Format(std::string_view fmt, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(fmt, nullptr, 0);
    } else {
        const std::string texts[] = {ToText(args)...};
        return FormatArgs(fmt, texts, sizeof...(A));
    }
}

} // namespace engine
