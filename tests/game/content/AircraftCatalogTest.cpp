// The aircraft catalogue read from its data file: the models it gives are
// the ones the game has always built, and bad rows are reported and left
// out without harming the others.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>

#include "engine/render/Mesh.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/JetCatalogFile.h"
#include "game/content/aircraft/JetDesign.h"

namespace {

using namespace content;

// FNV-1a over the bytes of everything a model plan is made of.
struct Hash {
    // The start value is part of the recorded fingerprints; with another one none of them would
    // match.
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the elements' raw memory, so T must be a plain type without pointers or padding,
    // otherwise equal data could give different results. An empty vector leaves the hash
    // unchanged.
    template <class T>
    void Vec(const std::vector<T>& v) {
        if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
    }
};

// Nodes are hashed in plan order, so moving a node in the list changes the result as much as
// changing its shape. Floats go in bit for bit: the slightest difference in a position counts, and
// even 0.0 and -0.0 differ.
uint64_t Fingerprint(const ModelPlan& plan) {
    Hash h;
    for (const ModelNode& n : plan.nodes) {
        h.Bytes(n.name.data(), n.name.size());
        h.Bytes(&n.parent, sizeof n.parent);
        h.Bytes(&n.position, sizeof n.position);
        h.Bytes(&n.rotation, sizeof n.rotation);
        // A node may have no mesh; it then counts only with its name, parent and placement.
        if (n.mesh) {
            h.Vec(n.mesh->positions);
            h.Vec(n.mesh->colors);
            h.Vec(n.mesh->indices);
        }
    }
    return h.h;
}

// The models as the catalogue in code built them.
const std::map<std::string, uint64_t>& Golden() {
    // Built on the first call and kept for the rest of the run. The included file supplies the
    // entries as rows of name and number, in the form the test below prints.
    static const std::map<std::string, uint64_t> golden = {
#include "tests/game/content/AircraftFingerprints.inc"
    };
    return golden;
}

TEST(AircraftCatalog, TheDataFileBuildsTheSameModels) {
    // If this variable is set, to whatever value, the test prints rows for the fingerprint file
    // and skips the comparison with the recorded ones. Use it after an intended change to the
    // models.
    const char* print = std::getenv("AERODUEL_PRINT_FINGERPRINTS");
    const std::vector<JetDesign>& designs = AllDesigns();
    ASSERT_EQ(designs.size(), 37u);
    for (const JetDesign& d : designs) {
        auto plan = BuildModelPlan(d);
        ASSERT_TRUE(plan) << d.name;
        const uint64_t f = Fingerprint(*plan);
        if (print) {
            std::cout << "        {\"" << d.name << "\", " << f << "ull},\n";
            continue;
        }
        auto it = Golden().find(d.name);
        // A design without a recorded fingerprint stops the test, so a new aircraft needs its row
        // in the included file.
        ASSERT_NE(it, Golden().end()) << d.name;
        EXPECT_EQ(f, it->second) << d.name << " is no longer the same model";
    }
    // Written back, the catalogue reads as the same designs.
    CatalogLoad again = ReadAircraftCatalog(WriteAircraftCatalog(designs), "written");
    EXPECT_TRUE(again.errors.empty());
    ASSERT_EQ(again.designs.size(), designs.size());
    for (size_t i = 0; i < designs.size(); ++i)
        EXPECT_EQ(Fingerprint(*BuildModelPlan(again.designs[i])), Fingerprint(*BuildModelPlan(designs[i])))
            << designs[i].name;
}
TEST(AircraftCatalog, KeepsTheTypesTheGameNames) {
    const std::vector<JetDesign>& designs = AllDesigns();
    ASSERT_GE(designs.size(), 3u);
    // The position matters as well as the name: these three must be the first designs, in this
    // order, and marked as player aircraft.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(designs[i].name, (std::vector<std::string>{"F18", "F22", "F35"})[i]);
        EXPECT_TRUE(designs[i].player);
    }
    // The three countries give 16 + 8 + 10 = 34 AI types, three fewer than the 37 designs in the
    // whole catalogue.
    EXPECT_EQ(AITypeNames(Country::USA).size(), 16u);
    EXPECT_EQ(AITypeNames(Country::Russia).size(), 8u);
    EXPECT_EQ(AITypeNames(Country::Europe).size(), 10u);
    EXPECT_EQ(AITypeNames(Country::USA).size() + AITypeNames(Country::Russia).size() +
                  AITypeNames(Country::Europe).size(),
              34u);
    ASSERT_TRUE(FindDesign("Su27"));
    EXPECT_EQ(FindDesign("Su27")->country, Country::Russia);
    EXPECT_EQ(FindDesign("Nothing"), nullptr);
}

// Joins all rows into one catalogue, so each bad row has good and bad neighbours and must not
// affect them. The index in a message is the row's place in the array counted from 0, with
// rejected rows included.
TEST(AircraftCatalog, BadRowsAreReportedAndLeftOutTheRestLoads) {
    struct Case {
        const char* row;
        const char* error; // empty: the row loads
    };
    // Each bad row has one mistake, and its message starts with the source label "c" and the path
    // to the field. The second "Good" loses to the first, and the row without a name can be
    // identified by its index alone.
    const Case cases[] = {
        {R"({"name": "Good", "span": 9.5, "wing": "Delta", "livery": {"base": "#8C949C", "camo": 0.5}})", ""},
        {R"({"name": "A", "span": -3})", "c: aircraft[1] (A).span: expected a number > 0; this type is left out"},
        {R"({"name": "B", "wing": "Round"})",
         "c: aircraft[2] (B).wing: expected one of \"Swept\", \"Delta\", \"Swing\"; this type is left out"},
        {R"({"name": "C", "fins": 3})", "c: aircraft[3] (C).fins: expected a whole number from 0 to 2; this type is left out"},
        {R"({"name": "D", "colour": "red"})", "c: aircraft[4] (D).colour: unknown parameter; this type is left out"},
        {R"({"name": "E", "livery": {"base": "#12"}})",
         "c: aircraft[5] (E).livery.base: expected a colour \"#RRGGBB\" or [r, g, b] in 0..1; this type is left out"},
        {R"({"name": "F", "livery": {"camo": 2}})",
         "c: aircraft[6] (F).livery.camo: expected a number from 0 to 1; this type is left out"},
        {R"({"span": 9})", "c: aircraft[7]: expected an object with a \"name\""},
        {R"({"name": "Good"})", "c: aircraft[8] (Good): the type is listed twice; this row is left out"},
        {R"({"name": "G", "player": "yes"})", "c: aircraft[9] (G).player: expected true or false; this type is left out"},
    };
    std::string text = "{\"aircraft\": [";
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (i) text += ",";
        text += cases[i].row;
        // Tests the first character: an empty string means that the row should load and adds
        // nothing to the expected errors.
        if (*cases[i].error) expected.push_back(cases[i].error);
    }
    text += "]}";
    CatalogLoad load = ReadAircraftCatalog(text, "c");
    // Nine of the ten rows are bad. The whole list is compared, so the messages must come in row
    // order with no extras.
    EXPECT_EQ(load.errors, expected);
    ASSERT_EQ(load.designs.size(), 1u);
    const JetDesign& good = load.designs[0];
    EXPECT_EQ(good.name, "Good");
    EXPECT_FLOAT_EQ(good.span, 9.5f);
    EXPECT_EQ(good.wing, WingShape::Delta);
    EXPECT_FLOAT_EQ(good.livery.camo, 0.5f);
    // Compared with a default-constructed design, so the check still holds if the default length
    // changes.
    EXPECT_FLOAT_EQ(good.length, JetDesign{}.length) << "what a row leaves out keeps the plain design's value";

    // A file that is no catalogue at all.
    const std::pair<const char*, const char*> broken[] = {
        {"{\"aircraft\": [", "c: not valid JSON"},
        {"[1, 2]", "c: expected an object with an \"aircraft\" array"},
    };
    // When the file as a whole cannot be used, the result is no designs and exactly one error,
    // without row messages.
    for (const auto& [t, message] : broken) {
        CatalogLoad b = ReadAircraftCatalog(t, "c");
        EXPECT_TRUE(b.designs.empty());
        EXPECT_EQ(b.errors, std::vector<std::string>{message});
    }
}

} // namespace
