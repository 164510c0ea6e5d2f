// The generated aircraft: every part the animation, weapons and camera
// set-ups look up by name exists, hinges turn the documented way, mounts
// sit where templates expect them, and all 37 types build and differ.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Core.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/JetDesign.h"
#include "game/content/aircraft/PartNames.h"
#include "tests/support/TestWorld.h"

using namespace content;
using engine::SceneObject;
using engine::Vector3;

namespace {

// World positions of a part's mesh vertices.
std::vector<Vector3> WorldVertices(SceneObject* part) {
    // An empty list comes back for a part with no renderer or no mesh, so FarVertex then falls
    // back to the pivot itself.
    std::vector<Vector3> out;
    auto* mr = part->GetComponent<engine::MeshRenderer>();
    if (!mr || !mr->mesh) return out;
    engine::Matrix4 m = part->GetTransform()->LocalToWorldMatrix();
    // The fourth component of 1 makes the matrix apply its translation as well as its rotation,
    // which turns local points into world positions.
    for (const auto& p : mr->mesh->positions) out.push_back(Vector3(m * glm::vec4(p, 1)));
    return out;
}

// The vertex furthest from the part's pivot, in world space.
Vector3 FarVertex(SceneObject* part) {
    Vector3 pivot = part->GetTransform()->Position(), best = pivot;
    // Starting below zero lets the first vertex win even when it lies exactly on the pivot. The
    // strict comparison that follows keeps the earliest vertex on a tie.
    float bestD = -1;
    for (const auto& v : WorldVertices(part))
        if (glm::length(v - pivot) > bestD) {
            bestD = glm::length(v - pivot);
            best = v;
        }
    return best;
}

// Runs each of its tests once per aircraft name. The world is a member, so it is constructed
// before SetUp registers the render types, and every test gets a fresh one.
class PlayerModel : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { engine::RegisterRenderTypes(); }
    testing_support::TestWorld w;
};

} // namespace

TEST_P(PlayerModel, HasEveryPartItsSystemsNeed) {
    std::string type = GetParam();
    SceneObject* model = BuildAircraft(w.Scene(), type);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), type);
    // A missing part is only an EXPECT failure here, so one run lists all the names a type lacks
    // instead of stopping at the first.
    for (const std::string& name : parts::RequiredParts(type))
        EXPECT_NE(parts::FindPart(model, name), nullptr) << type << " lacks " << name;
    const auto& bindings = parts::AnimationBindings(type);
    ASSERT_FALSE(bindings.empty());
    for (const auto& b : bindings) {
        ASSERT_FALSE(b.parts.empty()) << b.setting;
        for (const auto& name : b.parts) {
            SceneObject* part = parts::FindPart(model, name);
            // This has to be an ASSERT because the part is dereferenced just below.
            ASSERT_NE(part, nullptr) << type << " " << b.setting << " -> " << name;
            // At rest the part's own angles are zero, so writing one Euler
            // component turns it about that hinge axis alone.
            Vector3 e = part->GetTransform()->LocalEulerAngles();
            EXPECT_NEAR(glm::length(e), 0.0f, 1e-3f) << name;
            // Flame roots are attachment points; every other moving part is seen.
            if (name.find("TailFlameRoot") == std::string::npos) {
                EXPECT_NE(part->GetComponent<engine::MeshRenderer>(), nullptr) << name << " has no mesh";
            }
        }
    }
}

TEST_P(PlayerModel, SurfacesTurnTheDocumentedWay) {
    std::string type = GetParam();
    SceneObject* model = BuildAircraft(w.Scene(), type);
    ASSERT_NE(model, nullptr);
    struct Case {
        std::string part;
        Vector3 euler;
        // Used as an index into Vector3: 0 is x, 1 is y.
        int axis;   // world axis that must change
        float sign; // direction of the change of the far vertex
    };
    // Each row is one hinge turned 10 degrees about a single local axis. The far vertex stands for
    // the edge away from the hinge, so the sign says which way that edge must travel.
    std::vector<Case> cases = {
        {parts::LEFT_ELEVATOR, {10, 0, 0}, 1, +1},  // +X lifts the trailing edge
        {parts::RIGHT_ELEVATOR, {10, 0, 0}, 1, +1},
        {parts::LEFT_FLAP, {10, 0, 0}, 1, +1},
        {parts::LEFT_SLAT, {10, 0, 0}, 1, -1},      // +X droops a slat
        {parts::LEFT_RUDDER, {0, 10, 0}, 0, -1},    // +Y swings the trailing edge left
        {parts::RIGHT_RUDDER, {0, 10, 0}, 0, -1},
    };
    // The F35 is left out of the aileron case, while the other two types must have the part or the
    // ASSERT in the loop fails.
    if (type != "F35") cases.push_back({parts::RIGHT_AILERON, {10, 0, 0}, 1, +1});
    if (type == "F22") {
        cases.push_back({parts::LEFT_ENGINE_UP_EXHAUST, {10, 0, 0}, 1, +1});
        cases.push_back({parts::LEFT_ENGINE_DOWN_EXHAUST, {10, 0, 0}, 1, +1});
    }
    for (const Case& c : cases) {
        SceneObject* part = parts::FindPart(model, c.part);
        ASSERT_NE(part, nullptr) << c.part;
        // Turning about the pivot keeps each vertex's distance from it, so the search after the
        // turn finds the same vertex unless rounding decides a tie.
        Vector3 before = FarVertex(part);
        part->GetTransform()->SetLocalEulerAngles(c.euler);
        Vector3 after = FarVertex(part);
        // Back to rest before the next case, so that a turned part can't carry over into a later
        // measurement.
        part->GetTransform()->SetLocalEulerAngles({0, 0, 0});
        // Multiplying by the sign makes a move in the expected direction positive. An edge 1 unit
        // from the hinge and level with it moves about sin 10° = 0.17, well over the 0.02 limit. A
        // slat moving by -0.17 times -1 passes in the same way.
        EXPECT_GT((after[c.axis] - before[c.axis]) * c.sign, 0.02f) << type << " " << c.part;
    }
    // Exhaust petals open outwards with +X.
    std::string petal = type == "F35" ? parts::Exhaust(0) : (type == "F18" ? parts::LeftExhaust(2) : "");
    if (!petal.empty()) {
        SceneObject* p = parts::FindPart(model, petal);
        ASSERT_NE(p, nullptr);
        // The nozzle is the petal's grandparent, so this depends on exactly one object sitting
        // between them in the hierarchy.
        SceneObject* nozzle = p->Parent()->Parent();
        Vector3 axisPoint = nozzle->GetTransform()->Position();
        // Ignoring z gives the distance from a line through the nozzle parallel to world z. That
        // is the exhaust axis only while the model stands unrotated, as it is built here.
        auto radial = [&](const Vector3& v) { return glm::length(glm::vec2(v.x - axisPoint.x, v.y - axisPoint.y)); };
        // The radius at rest has to be taken before the petal is turned, as it is the baseline for
        // the check below.
        float r0 = radial(FarVertex(p));
        p->GetTransform()->SetLocalEulerAngles({12, 0, 0});
        EXPECT_GT(radial(FarVertex(p)), r0 + 0.02f) << petal;
    }
}

TEST_P(PlayerModel, MountsAreSymmetricUnderTheWingsOrInTheBay) {
    std::string type = GetParam();
    const JetDesign* d = FindDesign(type);
    // The design supplies the mount counts, span, width and bay flag used below, so the test can't
    // go on without it.
    ASSERT_NE(d, nullptr);
    SceneObject* model = BuildAircraft(w.Scene(), type);
    ASSERT_NE(model, nullptr);
    // The height of the left flap's pivot serves as the level of the wing.
    float wingY = parts::FindPart(model, parts::LEFT_FLAP)->GetTransform()->Position().y;
    // Collects world positions in index order. It uses EXPECT because a fatal ASSERT can't be used
    // in a function that returns a value. A missing mount is reported and left out, which shortens
    // the list and shifts later entries.
    auto mountsOf = [&](bool special, int count) {
        std::vector<Vector3> v;
        for (int i = 0; i < count; ++i) {
            SceneObject* m = parts::FindPart(model, special ? parts::SpecialMissileMount(i) : parts::GeneralMissileMount(i));
            EXPECT_NE(m, nullptr);
            if (m) v.push_back(m->GetTransform()->Position());
        }
        return v;
    };
    auto general = mountsOf(false, d->generalMounts);
    // Mounts are compared in pairs, so an odd count, including one caused by a missing mount, ends
    // the test here.
    ASSERT_EQ(general.size() % 2, 0u);
    for (size_t i = 0; i + 1 < general.size(); i += 2) {
        // Left then right, mirror images of each other.
        EXPECT_LT(general[i].x, -1.0f) << type << " general " << i;
        // A left mount at x = -3 needs its partner at x = +3, within a thousandth of a unit.
        EXPECT_NEAR(general[i].x, -general[i + 1].x, 1e-3f);
        EXPECT_NEAR(general[i].y, general[i + 1].y, 1e-3f);
        EXPECT_NEAR(general[i].z, general[i + 1].z, 1e-3f);
        EXPECT_LT(general[i].y, wingY) << "hangs below the wing";
        // Half the span is the wing tip's distance from the centre line, so the mount must sit
        // inboard of the tip.
        EXPECT_LT(std::fabs(general[i].x), d->span * 0.5f);
    }
    auto special = mountsOf(true, d->specialMounts);
    // Pairs are (0, 1), (2, 3) and so on. With three mounts only the first pair is compared, and
    // with fewer than two the loop doesn't run.
    for (size_t i = 0; i + 1 < special.size(); i += 2) {
        EXPECT_NEAR(special[i].x, -special[i + 1].x, 1e-3f);
        EXPECT_NEAR(special[i].y, special[i + 1].y, 1e-3f);
    }
    if (d->bay) {
        // Bay racks sit between the doors, above them (hidden while shut).
        SceneObject* left = parts::FindPart(model, parts::LEFT_BAY_DOOR);
        SceneObject* right = parts::FindPart(model, parts::RIGHT_BAY_DOOR);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        // Taken from the right door's pivot and compared with absolute x values below, so it must
        // be positive for the bay checks to pass.
        float outer = right->GetTransform()->Position().x;
        float doorY = right->GetTransform()->Position().y;
        for (const Vector3& m : special) {
            EXPECT_LT(std::fabs(m.x), outer) << type;
            // A mount needs more than 0.2 units of height above the door pivot. With the doors at
            // -0.5 it has to be above -0.3.
            EXPECT_GT(m.y - 0.2f, doorY) << "a hanging missile clears the closed doors";
            EXPECT_LT(std::fabs(m.x), d->width);
        }
    }
}

// Three parameterised tests times three names give nine test runs.
INSTANTIATE_TEST_SUITE_P(Players, PlayerModel, ::testing::Values("F18", "F22", "F35"));

TEST(AircraftModels, AllTypesBuildWithTheirPoints) {
    // Must exist before the plans are built, since the last check needs the errors logged during
    // all of that work.
    engine::LogCapture cap;
    std::vector<std::string> names;
    for (const auto& d : AllDesigns()) names.push_back(d.name);
    ASSERT_EQ(names.size(), 37u);
    // The three country lists hold 16 + 8 + 10 = 34 names, against 37 designs in all.
    EXPECT_EQ(AITypeNames(Country::USA).size(), 16u);
    EXPECT_EQ(AITypeNames(Country::Russia).size(), 8u);
    EXPECT_EQ(AITypeNames(Country::Europe).size(), 10u);
    for (const auto& d : AllDesigns()) {
        // A plan is built from the design alone, without a scene, which is why this test needs no
        // TestWorld.
        auto plan = BuildModelPlan(d);
        ASSERT_NE(plan, nullptr) << d.name;
        EXPECT_GT(plan->triangles, 400u) << d.name;
        int body = plan->FindNode(parts::BODY);
        // A negative index means the node wasn't found, so this must stop the test before the
        // index is used on the next line.
        ASSERT_GE(body, 0) << d.name;
        EXPECT_NE(plan->nodes[size_t(body)].mesh, nullptr);
        for (const auto& name : parts::RequiredParts(d.name)) EXPECT_GE(plan->FindNode(name), 0) << d.name << " " << name;
        // Parents come first so objects can be made in one pass.
        for (size_t i = 0; i < plan->nodes.size(); ++i) EXPECT_LT(plan->nodes[i].parent, int(i));
        // The model is about as big as its design says.
        EXPECT_NEAR(plan->length, d.length, d.length * 0.15f) << d.name;
        EXPECT_NEAR(plan->span, d.span, d.span * 0.2f) << d.name;
    }
    EXPECT_TRUE(cap.Errors().empty());
}

TEST(AircraftModels, SilhouettesDiffer) {
    // No two types share the same shape, and the families cover the
    // distinct layouts (fins, engines, canards, wing).
    std::set<std::vector<float>> shapes;
    // Designs with the same fin count, engine count, canard flag and wing collapse into one entry,
    // so the set's size is the number of distinct layouts.
    std::set<std::tuple<int, int, bool, int>> layouts;
    for (const auto& d : AllDesigns()) {
        // Flags, counts and enums are cast to float so one vector can hold the whole shape and be
        // ordered by the set. The canard span is multiplied by the canard flag, so a span given to
        // a design without canards counts as 0 and can't make two equal shapes look different.
        std::vector<float> s = {d.length, d.width, d.height, d.noseLength, d.noseFlat, d.canopyLength, float(d.twoSeat),
                                float(int(d.wing)), d.span, d.rootChord, d.tipChord, d.sweep, d.lex,
                                float(d.canards), d.canardSpan * float(d.canards), float(d.fins), d.finHeight,
                                d.finCant, float(d.tailplanes), d.tailSpan, float(int(d.intake)), d.intakeSize,
                                float(d.engines), d.nozzleRadius, float(int(d.nozzle)), float(d.bay)};
        // The insert reports false when an equal vector is already present. The comparison is
        // exact, so even a tiny change in one value counts as a different shape.
        EXPECT_TRUE(shapes.insert(s).second) << d.name << " has the same shape as another type";
        layouts.insert({d.fins, d.engines, d.canards, int(d.wing)});
    }
    EXPECT_GE(layouts.size(), 7u);
}

TEST(AircraftModels, MeshesAreMadeOncePerType) {
    engine::RegisterRenderTypes();
    testing_support::TestWorld w;
    auto plan = GetModelPlan("Su27");
    // Asking twice must give the same plan, not a rebuilt one with equal contents.
    EXPECT_EQ(plan, GetModelPlan("Su27"));
    SceneObject* a = BuildAircraft(w.Scene(), "Su27");
    SceneObject* b = BuildAircraft(w.Scene(), "Su27");
    auto* ma = parts::FindPart(a, parts::BODY)->GetComponent<engine::MeshRenderer>();
    auto* mb = parts::FindPart(b, parts::BODY)->GetComponent<engine::MeshRenderer>();
    // These compare identity, not contents: both aircraft must hold the very same mesh, and the
    // same material until one is tinted.
    EXPECT_EQ(ma->mesh, mb->mesh);
    EXPECT_EQ(ma->GetMaterial(), mb->GetMaterial());
    // Tinting swaps to a shared tinted material and leaves the other copy alone.
    SetAircraftTint(a, {1.0f, 0.6f, 0.6f, 1.0f});
    EXPECT_NE(ma->GetMaterial(), mb->GetMaterial());
}

TEST(AircraftModels, TemplateCopiesKeepPartsAndMeshes) {
    engine::RegisterRenderTypes();
    testing_support::TestWorld w;
    engine::Scene& templates = w.Engine().Scenes().TemplateScene();
    SceneObject* tmpl = BuildAircraft(templates, "F35");
    ASSERT_NE(tmpl, nullptr);
    // The copy is made by cloning the template, not by BuildAircraft, so the lookups below show
    // that part names and mesh references survive cloning.
    SceneObject* copy = w.Scene().Instantiate(tmpl, {100, 500, 0}, engine::IdentityRotation());
    ASSERT_NE(copy, nullptr);
    SceneObject* petal = parts::FindPart(copy, parts::Exhaust(3));
    ASSERT_NE(petal, nullptr);
    auto* mr = petal->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_NE(mr->mesh, nullptr);
    Vector3 mount = parts::FindPart(copy, parts::SpecialMissileMount(0))->GetTransform()->Position();
    // The copy was placed at y = 500, so a mount within 3 units of that height has followed its
    // new parent instead of staying near the template's origin.
    EXPECT_NEAR(mount.y, 500.0f, 3.0f);
}

TEST(AircraftModels, UnknownTypeIsReportedNotBuilt) {
    testing_support::TestWorld w;
    // Created after the world, so errors from setting the world up aren't counted below.
    engine::LogCapture cap;
    EXPECT_EQ(BuildAircraft(w.Scene(), "F117"), nullptr);
    // Exactly one error is expected, and the ASSERT also protects the index on the next line.
    ASSERT_EQ(cap.Errors().size(), 1u);
    EXPECT_NE(cap.Errors()[0].find("F117"), std::string::npos);
}
