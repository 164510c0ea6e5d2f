/*
 * Converts between catalogue JSON and JetDesign values through one shared parameter list.
 * VisitDesign passes each parameter except the name, with its key and limits, to a visitor: Reader
 * checks the JSON value and stores it, while Writer puts the current value into an ordered object.
 * Reading starts each row from a default-constructed design, so absent keys keep their defaults,
 * and writing strips whatever equals those defaults. Problems are gathered as text, one for each
 * rejected row, and the remaining rows still load.
 */
#include "game/content/aircraft/JetCatalogFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/AssetRegistry.h"
#include "game/content/MeshKit.h"

namespace content {

using nlohmann::json;
// Written rows keep the parameters in their declaration order.
using ojson = nlohmann::ordered_json;

namespace {

// Inclusive limits, with the wording shown when a value falls outside them. The bounds can be
// tighter than the wording: "a number > 0" accepts 0.0001 to 10000.
struct Range {
    double lo, hi;
    const char* text;
};
const Range POSITIVE{1e-4, 1e4, "a number > 0"};
const Range NON_NEGATIVE{0.0, 1e4, "a number >= 0"};
const Range FRACTION{0.0, 1.0, "a number from 0 to 1"};
const Range SIGNED_FRACTION{-1.0, 1.0, "a number from -1 to 1"};
const Range ANGLE{-89.0, 89.0, "an angle from -89 to 89 degrees"};

// Ties a catalogue word to an enumerator's integer value. The tables below must match the enum
// declarations, since both visitors cast between the two.
struct EnumName {
    const char* name;
    int value;
};
const EnumName COUNTRIES[] = {{"USA", 0}, {"Russia", 1}, {"Europe", 2}};
const EnumName WINGS[] = {{"Swept", 0}, {"Delta", 1}, {"Swing", 2}};
const EnumName INTAKES[] = {{"Side", 0}, {"HalfCone", 1}, {"UnderWing", 2}, {"Chin", 3}, {"Dorsal", 4}};
const EnumName NOZZLES[] = {{"Round", 0}, {"Vectoring2D", 1}};

// The one list of a design's parameters, read and written alike.
template <class V>
void VisitDesign(JetDesign& d, V& v) {
    // A new JetDesign field needs a line here, or its key is rejected as unknown and never
    // written. The order counts too: rows are written in it, and Reader reports the first bad
    // value met in it.
    v.Enum("country", d.country, COUNTRIES);
    v.Bool("player", d.player);
    v.Float("length", d.length, POSITIVE);
    v.Float("width", d.width, POSITIVE);
    v.Float("height", d.height, POSITIVE);
    v.Float("noseLength", d.noseLength, FRACTION);
    v.Float("noseFlat", d.noseFlat, POSITIVE);
    v.Float("rearSquare", d.rearSquare, POSITIVE);
    v.Float("canopyPos", d.canopyPos, FRACTION);
    v.Float("canopyLength", d.canopyLength, FRACTION);
    v.Float("canopyHeight", d.canopyHeight, POSITIVE);
    v.Bool("twoSeat", d.twoSeat);
    v.Enum("wing", d.wing, WINGS);
    v.Float("span", d.span, POSITIVE);
    v.Float("rootChord", d.rootChord, POSITIVE);
    v.Float("tipChord", d.tipChord, POSITIVE);
    v.Float("sweep", d.sweep, ANGLE);
    v.Float("wingPos", d.wingPos, FRACTION);
    v.Float("wingY", d.wingY, SIGNED_FRACTION);
    v.Float("dihedral", d.dihedral, ANGLE);
    v.Float("lex", d.lex, NON_NEGATIVE);
    v.Bool("slats", d.slats);
    v.Bool("flaps", d.flaps);
    v.Bool("ailerons", d.ailerons);
    v.Float("swingSweep", d.swingSweep, ANGLE);
    v.Bool("canards", d.canards);
    v.Float("canardSpan", d.canardSpan, POSITIVE);
    v.Float("canardChord", d.canardChord, POSITIVE);
    v.Float("canardPos", d.canardPos, FRACTION);
    v.Float("canardSweep", d.canardSweep, ANGLE);
    v.Int("fins", d.fins, 0, 2);
    v.Float("finHeight", d.finHeight, POSITIVE);
    v.Float("finRootChord", d.finRootChord, POSITIVE);
    v.Float("finTipChord", d.finTipChord, POSITIVE);
    v.Float("finSweep", d.finSweep, ANGLE);
    v.Float("finCant", d.finCant, ANGLE);
    v.Float("finSpacing", d.finSpacing, NON_NEGATIVE);
    v.Float("finPos", d.finPos, FRACTION);
    v.Bool("tailplanes", d.tailplanes);
    v.Float("tailSpan", d.tailSpan, POSITIVE);
    v.Float("tailRootChord", d.tailRootChord, POSITIVE);
    v.Float("tailTipChord", d.tailTipChord, POSITIVE);
    v.Float("tailSweep", d.tailSweep, ANGLE);
    v.Float("tailDihedral", d.tailDihedral, ANGLE);
    v.Enum("intake", d.intake, INTAKES);
    v.Float("intakeSize", d.intakeSize, POSITIVE);
    v.Int("engines", d.engines, 1, 2);
    v.Float("nozzleRadius", d.nozzleRadius, POSITIVE);
    v.Float("engineSpacing", d.engineSpacing, NON_NEGATIVE);
    v.Enum("nozzle", d.nozzle, NOZZLES);
    v.Int("generalMounts", d.generalMounts, 0, 16);
    v.Int("specialMounts", d.specialMounts, 0, 16);
    v.Bool("bay", d.bay);
    v.Livery("livery", d.livery);
}

// The nested counterpart of VisitDesign, called from each visitor's Livery method with a fresh
// inner visitor.
template <class V>
void VisitLivery(Livery& l, V& v) {
    v.Colour("base", l.base);
    v.Colour("second", l.second);
    v.Colour("belly", l.belly);
    v.Colour("radome", l.radome);
    v.Float("camo", l.camo, FRACTION);
    v.Float("camoScale", l.camoScale, POSITIVE);
    v.Int("insignia", l.insignia, 0, 5);
}

// The float as the shortest decimal that reads back as the same float, so
// the file says 15.39 and not 15.390000343322754.
ojson Number(float f) {
    char buf[32];
    // to_chars writes no terminating zero, so the string for strtod is cut at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return ojson(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}

// Uses the #RRGGBB form only for an opaque, in-range colour that compares equal after the trip
// through bytes. A channel of 0.62 scales to 158.1 and rounds to 158; the Hex comparison catches
// what such rounding loses, and the colour is then written as an array.
ojson ColourJson(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255.0f)); };
    if (c.a == 1.0f && c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1) {
        const unsigned rgb = (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
        if (Hex(rgb) == c) {
            char s[8];
            std::snprintf(s, sizeof s, "#%06X", rgb);
            return s;
        }
    }
    ojson a = ojson::array({Number(c.r), Number(c.g), Number(c.b)});
    // Alpha can be left out when it is 1, because Reader assumes 1 for a three-element array.
    if (c.a != 1.0f) a.push_back(Number(c.a));
    return a;
}

// Writes what differs from `base`.
struct Writer {
    // Receives every visited value, defaults included; DropDefaults does the trimming afterwards.
    ojson out = ojson::object();

    // The limits are there only to match Reader's signatures and are not checked, so an
    // out-of-range design is written as it stands.
    void Float(const char* name, float& v, const Range&) { out[name] = Number(v); }
    void Int(const char* name, int& v, int, int) { out[name] = v; }
    void Bool(const char* name, bool& v) { out[name] = v; }
    template <class E, size_t N>
    void Enum(const char* name, E& v, const EnumName (&names)[N]) {
        for (const EnumName& n : names)
            if (n.value == static_cast<int>(v)) out[name] = n.name;
    }
    void Colour(const char* name, engine::Color& c) { out[name] = ColourJson(c); }
    void Livery(const char* name, content::Livery& l) {
        Writer inner;
        VisitLivery(l, inner);
        out[name] = inner.out;
    }
};

// Removes from `row` every value equal to the same value in `defaults`.
void DropDefaults(ojson& row, const ojson& defaults) {
    // Walking the defaults instead of the row lets keys be erased from the row without disturbing
    // the iterator. Nested objects are trimmed recursively and vanish once empty: a livery
    // differing only in camo = 0.5 keeps just that key. Colour arrays are kept or dropped whole.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (!row.contains(it.key())) continue;
        if (it->is_object()) {
            DropDefaults(row[it.key()], *it);
            if (row[it.key()].empty()) row.erase(it.key());
        } else if (row[it.key()] == *it) {
            row.erase(it.key());
        }
    }
}

// Reads a row over a plain design, collecting the first problem.
struct Reader {
    const json* row = nullptr;
    std::string where;
    std::string error;
    // Keys asked for so far, present in the row or not. CheckUnknown compares the row with this
    // set, so it must run after the visit.
    std::set<std::string> seen;

    const json* Value(const char* name) {
        seen.insert(name);
        auto it = row->find(name);
        // Null here means an absent key, and the field keeps its default. A key holding a JSON
        // null does return a value, which then fails the type check.
        return it == row->end() ? nullptr : &*it;
    }
    void Fail(const char* name, const std::string& expected) {
        if (error.empty()) error = where + "." + name + ": expected " + expected;
    }
    void Float(const char* name, float& v, const Range& r) {
        const json* j = Value(name);
        if (!j) return;
        // The type test must come first, since get<double> throws on a string, and reading is
        // meant to report problems without throwing.
        if (!j->is_number() || !std::isfinite(j->get<double>()) || j->get<double>() < r.lo ||
            j->get<double>() > r.hi) {
            Fail(name, r.text);
            return;
        }
        v = static_cast<float>(j->get<double>());
    }
    void Int(const char* name, int& v, int lo, int hi) {
        const json* j = Value(name);
        if (!j) return;
        // Only numbers spelled as integers pass: 2 is accepted, 2.0 is not.
        if (!j->is_number_integer() || j->get<long long>() < lo || j->get<long long>() > hi) {
            Fail(name, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        v = static_cast<int>(j->get<long long>());
    }
    void Bool(const char* name, bool& v) {
        const json* j = Value(name);
        if (!j) return;
        if (!j->is_boolean()) {
            Fail(name, "true or false");
            return;
        }
        v = j->get<bool>();
    }
    template <class E, size_t N>
    void Enum(const char* name, E& v, const EnumName (&names)[N]) {
        const json* j = Value(name);
        if (!j) return;
        // The list of accepted words grows as candidates fail to match, so it is complete exactly
        // when the message needs it. Matching is case-sensitive.
        std::string list;
        for (const EnumName& n : names) {
            if (j->is_string() && j->get<std::string>() == n.name) {
                v = static_cast<E>(n.value);
                return;
            }
            list += list.empty() ? std::string("\"") + n.name + "\"" : std::string(", \"") + n.name + "\"";
        }
        Fail(name, "one of " + list);
    }
    void Colour(const char* name, engine::Color& c) {
        const json* j = Value(name);
        if (!j) return;
        if (j->is_string()) {
            const std::string s = j->get<std::string>();
            unsigned rgb = 0;
            // Parsing must stop exactly at the end of the string: "#12G456" has the right length
            // but halts at the G and is refused.
            if (s.size() == 7 && s[0] == '#' &&
                std::from_chars(s.data() + 1, s.data() + 7, rgb, 16).ptr == s.data() + 7) {
                c = Hex(rgb);
                return;
            }
        } else if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
            // Alpha starts at 1 for three-element arrays. The target colour is assigned only once
            // every element has passed.
            float v[4] = {0, 0, 0, 1};
            bool ok = true;
            for (size_t i = 0; i < j->size(); ++i) {
                const json& e = (*j)[i];
                ok = ok && e.is_number() && e.get<double>() >= 0.0 && e.get<double>() <= 1.0;
                if (ok) v[i] = static_cast<float>(e.get<double>());
            }
            if (ok) {
                c = {v[0], v[1], v[2], v[3]};
                return;
            }
        }
        Fail(name, "a colour \"#RRGGBB\" or [r, g, b] in 0..1");
    }
    void Livery(const char* name, content::Livery& l) {
        const json* j = Value(name);
        if (!j) return;
        if (!j->is_object()) {
            Fail(name, "an object of livery values");
            return;
        }
        // A separate Reader keeps livery keys apart from the design's own and extends the path, so
        // a message ends like ".livery.camo: expected a number from 0 to 1".
        Reader inner;
        inner.row = j;
        inner.where = where + "." + name;
        VisitLivery(l, inner);
        inner.CheckUnknown();
        // An earlier problem in the outer row takes precedence over one in the livery.
        if (error.empty()) error = inner.error;
    }
    void CheckUnknown() {
        for (auto it = row->begin(); it != row->end(); ++it)
            if (!seen.count(it.key()) && error.empty()) error = where + "." + it.key() + ": unknown parameter";
    }
};

// Runs a default-constructed design through Writer, so the defaults come from JetDesign's member
// initialisers and need no second list.
ojson DefaultsJson() {
    JetDesign plain;
    Writer w;
    VisitDesign(plain, w);
    return w.out;
}

} // namespace

CatalogLoad ReadAircraftCatalog(const std::string& text, const std::string& where) {
    CatalogLoad load;
    // The last argument turns parse exceptions off; malformed text yields a discarded value
    // instead.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        load.errors.push_back(where + ": not valid JSON");
        return load;
    }
    if (!root.is_object() || !root.contains("aircraft") || !root["aircraft"].is_array()) {
        load.errors.push_back(where + ": expected an object with an \"aircraft\" array");
        return load;
    }
    std::set<std::string> names;
    const json& rows = root["aircraft"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        std::string at = where + ": aircraft[" + std::to_string(i) + "]";
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string() ||
            row["name"].get<std::string>().empty()) {
            load.errors.push_back(at + ": expected an object with a \"name\"");
            continue;
        }
        JetDesign d;
        d.name = row["name"].get<std::string>();
        at += " (" + d.name + ")";
        // The name is claimed before the parameters are checked, so a later duplicate is left out
        // even when the first row is itself rejected.
        if (!names.insert(d.name).second) {
            load.errors.push_back(at + ": the type is listed twice; this row is left out");
            continue;
        }
        Reader r;
        r.row = &row;
        r.where = at;
        // The name is read above, outside VisitDesign; without this entry CheckUnknown would
        // reject every row.
        r.seen.insert("name");
        VisitDesign(d, r);
        r.CheckUnknown();
        if (!r.error.empty()) {
            load.errors.push_back(r.error + "; this type is left out");
            continue;
        }
        load.designs.push_back(std::move(d));
    }
    return load;
}

CatalogLoad LoadAircraftCatalogFile() {
    const std::string file = engine::AssetRegistry::FileOf(AIRCRAFT_CATALOG_ASSET);
    const std::string shown = engine::AssetRegistry::DisplayName(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        CatalogLoad load;
        load.errors.push_back(shown + ": cannot open the aircraft catalogue");
        return load;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ReadAircraftCatalog(ss.str(), shown);
}

std::string WriteAircraftCatalog(const std::vector<JetDesign>& designs) {
    const ojson defaults = DefaultsJson();
    std::string out = "{\n\"aircraft\": [\n";
    for (size_t i = 0; i < designs.size(); ++i) {
        // VisitDesign takes a mutable design because Reader stores through it, hence the copy of
        // the caller's const one.
        JetDesign d = designs[i];
        Writer w;
        VisitDesign(d, w);
        DropDefaults(w.out, defaults);
        ojson row = ojson::object();
        // Inserted before the merge so that it leads the row, as ordered_json keeps insertion
        // order. A design with only default values is written as its name alone.
        row["name"] = d.name;
        row.update(w.out);
        // One row per line, with a comma after each but the last, since JSON allows no trailing
        // comma.
        out += "  " + row.dump() + (i + 1 < designs.size() ? ",\n" : "\n");
    }
    out += "]\n}\n";
    return out;
}

} // namespace content
