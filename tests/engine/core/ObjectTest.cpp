// The liveness test over many objects made and freed in a scrambled order,
// and type look-ups answered from the cast cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Plain : public Object {};

TEST(ObjectTest, ExistsFollowsEveryBirthAndDeathThroughChurn) {
    std::mt19937 rng(7);
    std::vector<std::unique_ptr<Plain>> live;
    std::vector<const Object*> freed;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 5000; ++i) live.push_back(std::make_unique<Plain>());
        std::shuffle(live.begin(), live.end(), rng);
        // Free about half, in that scrambled order.
        const size_t keep = live.size() / 2;
        for (size_t i = keep; i < live.size(); ++i) freed.push_back(live[i].get());
        live.resize(keep);
        for (const auto& o : live) ASSERT_TRUE(Exists(o.get()));
        // A freed address may be reused by a new object: only check the others.
        std::set<const Object*> reused;
        for (const auto& o : live) reused.insert(o.get());
        for (const Object* f : freed) {
            if (!reused.count(f)) {
                ASSERT_FALSE(Exists(f));
            }
        }
        freed.clear();
    }
    EXPECT_FALSE(Exists(nullptr));
}

struct Base : Component {
    ENGINE_COMPONENT(Base)
};
struct Derived : Base {
    ENGINE_COMPONENT(Derived)
};
struct Marker {
    virtual ~Marker() = default;
    int mark = 42;
};
// The interface sits after Component, so its pointer is offset from the object's.
struct WithInterface : Component, Marker {
    ENGINE_COMPONENT(WithInterface)
};

TEST(ObjectTest, TypeLookUpsAgreeWithDynamicCastEveryTime) {
    TestWorld w;
    SceneObject* a = w.Create("A");
    a->AddComponent<Base>();
    auto* d = a->AddComponent<Derived>();
    auto* m = a->AddComponent<WithInterface>();
    for (int pass = 0; pass < 3; ++pass) { // first from dynamic_cast, then from the cache
        SCOPED_TRACE(pass);
        EXPECT_EQ(a->GetComponent<Derived>(), d);
        std::vector<Base*> bases;
        a->GetComponents<Base>(bases);
        EXPECT_EQ(bases.size(), 2u);
        Marker* mk = a->GetComponent<Marker>();
        ASSERT_EQ(mk, static_cast<Marker*>(m));
        EXPECT_EQ(mk->mark, 42);
        EXPECT_EQ(w.Scene().FindComponent<Marker>(), static_cast<Marker*>(m));
        EXPECT_EQ(ComponentCast<Derived>(a->Components()[0].get()), nullptr);
    }
}

} // namespace

namespace {
TEST(ObjectTest, ComponentsByTypeFollowCreationOrderAndDestruction) {
    TestWorld w;
    auto* first = w.Create("A")->AddComponent<Derived>();
    std::vector<Base*> found;
    w.Scene().FindComponents<Base>(found); // the list for Base is made here
    ASSERT_EQ(found.size(), 1u);
    auto* second = w.Create("B")->AddComponent<Base>();
    auto* third = w.Create("C")->AddComponent<Derived>();
    found.clear();
    w.Scene().FindComponents<Base>(found);
    EXPECT_EQ(found, (std::vector<Base*>{first, second, third}));
    second->SetEnabled(false);
    w.Scene().DestroyImmediate(first->GetObject());
    found.clear();
    w.Scene().FindComponents<Base>(found);
    EXPECT_EQ(found, (std::vector<Base*>{third}));
    EXPECT_EQ(w.Scene().FindComponent<Derived>(), third);
}
} // namespace
