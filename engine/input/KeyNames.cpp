// Key names used by input scripts, bindings in data files and logs.

#include <array>
#include <cctype>
#include <string>

#include "engine/input/Input.h"

namespace engine {

namespace {

// Count comes last in Key, so its value is the number of keys including None. It sizes NAMES and
// bounds both the lookup and the search. A key added to the enumeration without a name would shift
// later names or leave a null pointer at the end of the table.
constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);

// Canonical names, in the order of the Key enumeration.
constexpr std::array<const char*, KEY_COUNT> NAMES = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "Comma", "Period",
    "Slash", "BackQuote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadEnter", "KeypadPeriod",
};

struct Alias {
    const char* name;
    Key key;
};

// Compared with the normalised input as they stand, so each entry must be lower case without
// spaces, underscores or inner dashes; "Page_Dn" would never match.
constexpr Alias ALIASES[] = {
    {"return", Key::Enter},       {"esc", Key::Escape},          {"up", Key::UpArrow},
    {"down", Key::DownArrow},     {"left", Key::LeftArrow},      {"right", Key::RightArrow},
    {"shift", Key::LeftShift},    {"lshift", Key::LeftShift},    {"rshift", Key::RightShift},
    {"ctrl", Key::LeftControl},   {"control", Key::LeftControl}, {"lctrl", Key::LeftControl},
    {"leftctrl", Key::LeftControl}, {"rctrl", Key::RightControl}, {"rightctrl", Key::RightControl},
    {"alt", Key::LeftAlt},        {"lalt", Key::LeftAlt},        {"ralt", Key::RightAlt},
    {"-", Key::Minus},            {"=", Key::Equals},            {"[", Key::LeftBracket},
    {"]", Key::RightBracket},     {"\\", Key::Backslash},        {";", Key::Semicolon},
    {"'", Key::Quote},            {",", Key::Comma},             {".", Key::Period},
    {"/", Key::Slash},            {"`", Key::BackQuote},         {"del", Key::Delete},
    {"pgup", Key::PageUp},        {"pgdn", Key::PageDown},       {"pagedn", Key::PageDown},
};

// Lower case without spaces, dashes or underscores: "Left Control" == "left_control" == "LeftControl".
std::string Normalise(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // A dash is dropped only from longer strings, because "-" alone is the alias for
        // Key::Minus. Input made of separators alone, such as "_", becomes empty.
        if ((c == ' ' || c == '_' || (c == '-' && s.size() > 1))) continue;
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char above 127 can give.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

} // namespace

const char* KeyName(Key key) {
    size_t i = static_cast<size_t>(key);
    // Out-of-range values, Key::Count included, read as "None" instead of indexing past the table.
    return i < KEY_COUNT ? NAMES[i] : "None";
}

Key KeyFromName(std::string_view name) {
    std::string n = Normalise(name);
    if (n.empty()) return Key::None;
    // A lone digit means the top row, not the keypad: "7" gives Alpha0 + 7 = Alpha7. This relies
    // on Alpha0 to Alpha9 being consecutive.
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (n[0] - '0'));
    // Canonical names are tried before aliases. Each one is normalised again on every call, so
    // this suits loading and parsing better than per-frame polling.
    for (size_t i = 1; i < KEY_COUNT; ++i)
        if (Normalise(NAMES[i]) == n) return static_cast<Key>(i);
    for (const Alias& a : ALIASES)
        if (n == a.name) return a.key;
    return Key::None;
}

} // namespace engine
