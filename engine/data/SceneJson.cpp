/*
 * Turns scene and template text into JSON trees, folds a chain of base templates into one object
 * and converts JSON values to FieldNode trees. ExpandBase drives the inheritance part: it reads
 * the base through ReadText and Parse, expands that base recursively, and only then lays the
 * derived object over it with MergeObject. Nothing is logged here; Parse and ExpandBase report
 * failure as false plus one finished error line, ReadText as a bare false.
 */
#include "engine/data/internal/SceneJson.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/data/AssetRegistry.h"

namespace engine::scenefile {

// ------------------------------------------------------------ text and parsing

std::string ResolveFileArg(const std::string& file) {
    if (file.rfind("Assets/", 0) == 0) {
        std::string f = AssetRegistry::FileOf(file);
        // FileOf appends ".json"; accept asset paths written with it too.
        if (f.size() > 5 && file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) f.resize(f.size() - 5);
        return f;
    }
    return file;
}

bool ReadText(const std::string& file, std::string& out) {
    // Only regular files: a directory opens as a stream and reads as nothing
    // (then reported as broken JSON), a device or a pipe may never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file passes this test: it sets the fail bit on ss, not the bad bit on in, and Parse
    // then rejects the empty text.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

namespace {
// Deeper files are refused: loading and merging walk the tree recursively.
constexpr int MAX_DEPTH = 128;
struct TooDeep {};
} // namespace

bool Parse(const std::string& text, const std::string& display, Json& out, std::string& error) {
    try {
        // The callback sees the depth while the tree is still being built, so the limit takes
        // effect before the recursive walks start. Returning true keeps the element.
        out = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > MAX_DEPTH) throw TooDeep{};
            return true;
        });
        return true;
    } catch (const TooDeep&) {
        error = display + ": invalid JSON: nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        size_t at = what.find("parse error at ");
        if (at != std::string::npos) {
            what = what.substr(at + 15);
        } else if (size_t b = what.find("] "); b != std::string::npos) {
            what = what.substr(b + 2);
        }
        for (char& c : what)
            if (c == '\n' || c == '\r') c = ' ';
        error = display + ": invalid JSON at " + what;
    } catch (const std::exception& e) {
        error = display + ": invalid JSON: " + e.what();
    }
    return false;
}

namespace {
// Reads and parses a template file and returns its "object".
bool ReadTemplateJson(const std::string& file, const std::string& display, Json& object, std::string& error) {
    std::string text;
    if (!ReadText(file, text)) {
        error = display + ": cannot open file";
        return false;
    }
    Json doc;
    if (!Parse(text, display, doc, error)) return false;
    if (!doc.is_object()) {
        error = display + ": the root must be a JSON object";
        return false;
    }
    auto it = doc.find("object");
    if (it == doc.end() || !it->is_object()) {
        error = display + ": expected \"object\": { ... } (a template)";
        return false;
    }
    object = std::move(*it);
    return true;
}

} // namespace

FieldNode JsonToNode(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean: return FieldNode::Bool(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return FieldNode::Number(j.get<double>());
        case Json::value_t::string: return FieldNode::String(j.get<std::string>());
        case Json::value_t::array: {
            FieldNode a = FieldNode::Array();
            a.items.reserve(j.size());
            for (const Json& e : j) a.items.push_back(JsonToNode(e));
            return a;
        }
        case Json::value_t::object: {
            FieldNode r = FieldNode::Record();
            for (auto it = j.begin(); it != j.end(); ++it) r.members.emplace_back(it.key(), JsonToNode(*it));
            return r;
        }
        default: return {};
    }
}

// ------------------------------------------------------------ inheritance

namespace {

// Any one of the three keys marks a reference. MergeRecord must not blend two of them: {"ref":
// "A"} overlaid with {"asset": "m"} would end up holding both keys.
bool IsReference(const Json& j) {
    return j.is_object() && (j.contains("ref") || j.contains("template") || j.contains("asset"));
}

// Records merge member by member; everything else (arrays, references) is replaced.
void MergeRecord(Json& base, const Json& over) {
    if (!base.is_object() || !over.is_object() || IsReference(base) || IsReference(over)) {
        base = over;
        return;
    }
    for (auto it = over.begin(); it != over.end(); ++it) {
        auto b = base.find(it.key());
        // Recurses only when both sides are objects. Base {"r": {"x": 1, "y": 2}} with over {"r":
        // {"y": 5}} gives {"r": {"x": 1, "y": 5}}; a key new to the base is added.
        if (b != base.end() && b->is_object() && it->is_object()) MergeRecord(*b, *it);
        else base[it.key()] = *it;
    }
}

// Index of the n-th of the first `count` elements of `list` whose `key`
// equals `value`, or -1.
int NthWith(const Json& list, size_t count, const char* key, const Json& value, int n) {
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        const Json& e = list[i];
        // n counts down only when the tests before it pass: with n = 1 the first match lowers it
        // to 0 and the second match is returned.
        if (e.is_object() && e.contains(key) && e[key] == value && n-- == 0) return static_cast<int>(i);
    }
    return -1;
}

void MergeObject(Json& base, const Json& over);

// Entries of `over` that match one of `base` (same `key`, same index among
// entries with that key) are merged with `merge`; the rest are appended.
void MergeList(Json& base, const Json& over, const char* key, const std::function<void(Json&, const Json&)>& merge) {
    if (!base.is_array() || !over.is_array()) {
        base = over;
        return;
    }
    std::vector<Json> seen;
    // Fixed before the loop, so an entry appended below is never taken for a base entry by a later
    // one with the same key value.
    const size_t baseCount = base.size();
    for (const Json& e : over) {
        // An entry without the key, or one naming its own base, is appended as it stands and does
        // not count towards the index of later entries.
        if (!e.is_object() || !e.contains(key) || e.contains("base")) {
            base.push_back(e);
            continue;
        }
        const Json& value = e[key];
        int n = 0;
        // n becomes the number of earlier entries with this value. With two base entries of type T
        // and three in over, the first two merge in order; the third gets n = 2, finds no match
        // and is appended.
        for (const Json& s : seen) n += s == value ? 1 : 0;
        seen.push_back(value);
        int index = NthWith(base, baseCount, key, value, n);
        if (index >= 0) merge(base[index], e);
        else base.push_back(e);
    }
}

void MergeObject(Json& base, const Json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == "base") continue;
        auto b = base.find(key);
        if (b == base.end()) {
            base[key] = *it;
        } else if (key == "components") {
            MergeList(*b, *it, "type", [](Json& x, const Json& y) { MergeRecord(x, y); });
        } else if (key == "children") {
            MergeList(*b, *it, "name", [](Json& x, const Json& y) { MergeObject(x, y); });
        } else {
            *b = *it;
        }
    }
}

} // namespace

// Replaces `object` by its base (recursively expanded) with `object` merged
// in. `chain` holds the files being expanded, for cycle detection.
bool ExpandBase(Json& object, const std::string& display, std::vector<std::string>& chain, std::string& error) {
    auto it = object.find("base");
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = display + ": object.base: expected string (a template's asset path)";
        return false;
    }
    std::string basePath = it->get<std::string>();
    std::string baseFile = AssetRegistry::FileOf(basePath);
    std::string baseDisplay = AssetRegistry::DisplayName(baseFile);
    for (const std::string& c : chain) {
        if (c != baseDisplay) continue;
        std::string cycle;
        for (const std::string& d : chain) cycle += d + " -> ";
        error = display + ": object.base: base templates form a cycle: " + cycle + baseDisplay;
        return false;
    }
    Json base;
    std::string inner;
    if (!ReadTemplateJson(baseFile, baseDisplay, base, inner)) {
        error = display + ": object.base: cannot load base template \"" + basePath + "\": " + inner;
        return false;
    }
    chain.push_back(baseDisplay);
    // Ancestors are expanded first: for C based on B based on A, B is laid over A and C over that
    // result, so the most derived value wins. The pop comes before the failure test to keep the
    // chain balanced on both outcomes.
    bool ok = ExpandBase(base, baseDisplay, chain, error);
    chain.pop_back();
    if (!ok) return false;
    MergeObject(base, object);
    base.erase("base");
    // object is replaced only here; a failure above leaves it as it was.
    object = std::move(base);
    return true;
}


} // namespace engine::scenefile
