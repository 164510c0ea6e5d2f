// Pool behaviour: naming, order, growth, the idle/in-use hierarchy rules and
// the lifecycle calls a pooled copy sees.

#include "tests/game/weapons/PoolTestWorld.h"

#include "engine/math/Rotation.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Follows copies of a template as a pool preloads them, hands them out and takes them back.
// Spawning takes the front of the queue and recycling appends to the back; when the queue is
// empty, a spawn makes a new copy numbered one above the counter. An idle copy is inactive, sits
// under the pool object and is flagged as in the pool, while a used one is an active root object
// absent from the queue. ExpectIdle and ExpectInUse assert those two states, and the tests call
// them around each handover.
void ExpectIdle(SceneObject* copy, const Pool* pool) {
    SCOPED_TRACE(copy->Name());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), pool->GetObject());
    EXPECT_TRUE(copy->GetComponent<PoolItem>()->IsInPool());
    EXPECT_EQ(copy->GetComponent<PoolItem>()->GetPool(), pool);
}

// The link to the pool must survive the hand-out, because Recycle uses it to find the way back.
// The flag and the queue are separate records, so both are checked.
void ExpectInUse(SceneObject* copy, const Pool* pool) {
    SCOPED_TRACE(copy->Name());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_FALSE(copy->GetComponent<PoolItem>()->IsInPool());
    EXPECT_EQ(copy->GetComponent<PoolItem>()->GetPool(), pool);
    const auto& q = pool->GameObjectQueue();
    EXPECT_EQ(std::find(q.begin(), q.end(), copy), q.end());
}

} // namespace

using PoolTest = PoolTestWorld;

TEST_F(PoolTest, PreloadNamesCopiesInCreationOrderUnderThePoolObject) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    PoolManager* manager = MakeManager({{missile, 3}});
    Pool* pool = manager->GetPool(missile);
    ASSERT_NE(pool, nullptr);

    EXPECT_EQ(pool->GetObject()->Name(), "Missile Pool");
    EXPECT_EQ(pool->GetObject()->Parent(), manager->GetObject());
    EXPECT_EQ(pool->Prefab(), missile->GetObject());
    EXPECT_TRUE(pool->IsInitialized());
    EXPECT_EQ(pool->HitstoryCounter(), 3);
    EXPECT_EQ(QueueNames(pool), (std::vector<std::string>{"Missile(Clone)1", "Missile(Clone)2", "Missile(Clone)3"}));
    for (SceneObject* copy : pool->GameObjectQueue()) ExpectIdle(copy, pool);
    // The copy is a whole tree.
    EXPECT_NE(pool->GameObjectQueue().front()->GetTransform()->Find("Body"), nullptr);

    // Freshly preloaded copies come out in creation order, then the pool grows.
    std::vector<std::string> spawned;
    // Three spawns drain the queue and the fourth finds it empty, so the counter goes from 3 to 4
    // and supplies the new name.
    for (int i = 0; i < 4; ++i) spawned.push_back(Spawn(pool)->Name());
    EXPECT_EQ(spawned, (std::vector<std::string>{"Missile(Clone)1", "Missile(Clone)2", "Missile(Clone)3",
                                                 "Missile(Clone)4"}));
}

TEST_F(PoolTest, CopiesComeBackFirstInFirstOut) {
    ProbePoolItem* bullet = MakeTemplate("Bullet");
    // With nothing preloaded, the three spawns below create copies 1, 2 and 3 in turn.
    Pool* pool = MakeManager({}, 0)->GetPool_AutoCreate(bullet);
    SceneObject* a = Spawn(pool);
    SceneObject* b = Spawn(pool);
    SceneObject* c = Spawn(pool);

    Probe(b)->Recycle();
    Probe(c)->Recycle();
    Probe(a)->Recycle();
    EXPECT_EQ(QueueNames(pool), (std::vector<std::string>{"Bullet(Clone)2", "Bullet(Clone)3", "Bullet(Clone)1"}));
    EXPECT_EQ(Spawn(pool), b);
    EXPECT_EQ(Spawn(pool), c);
    // At this point the queue holds a alone, so b goes behind it and comes out second. No spawn
    // met an empty queue, which keeps the counter at 3.
    Probe(b)->Recycle();
    EXPECT_EQ(Spawn(pool), a);
    EXPECT_EQ(Spawn(pool), b);
    EXPECT_EQ(pool->HitstoryCounter(), 3);
}

TEST_F(PoolTest, EmptyPoolGrowsWithoutCapAndItsSizeIsTheMostEverOut) {
    ProbePoolItem* flash = MakeTemplate("Flash");
    Pool* pool = MakeManager({{flash, 0}})->GetPool(flash);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->GameObjectQueue().empty());
    EXPECT_EQ(Spawn(pool)->Name(), "Flash(Clone)1");

    std::vector<SceneObject*> out;
    // The copy spawned above is number 1, so these 99 are numbers 2 to 100.
    for (int i = 0; i < 99; ++i) out.push_back(Spawn(pool));
    EXPECT_EQ(pool->HitstoryCounter(), 100);
    EXPECT_EQ(out.back()->Name(), "Flash(Clone)100");
    for (SceneObject* o : out) Probe(o)->Recycle();
    // The first copy was never recycled, hence 99 and not 100.
    EXPECT_EQ(pool->GameObjectQueue().size(), 99u);

    // Ten out at a time never makes another copy.
    for (int round = 0; round < 5; ++round) {
        // Each round takes 10 of the 99 idle copies and returns them, so the queue never runs dry
        // and the counter stays at 100.
        std::vector<SceneObject*> batch;
        for (int i = 0; i < 10; ++i) batch.push_back(Spawn(pool));
        for (SceneObject* o : batch) Probe(o)->Recycle();
    }
    EXPECT_EQ(pool->HitstoryCounter(), 100);
}

TEST_F(PoolTest, HandOutAndRecycleFollowTheHierarchyRules) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    PoolManager* manager = MakeManager({{missile, 1}});
    // A moved and turned manager must not bend the world pose of copies.
    manager->GetTransform()->SetPosition(Vector3(100, -20, 5));
    manager->GetTransform()->SetRotation(engine::AngleAxis(90.0f, Vector3(0, 1, 0)));
    Pool* pool = manager->GetPool(missile);

    const Vector3 position(10, 20, 30);
    const Quaternion rotation = engine::AngleAxis(30.0f, Vector3(1, 0, 0));
    // The pool is called directly because the fixture's Spawn passes a fixed pose at the origin,
    // which could not show that the pose is applied.
    SceneObject* copy = pool->SpawnGameObjectPoolItem(position, rotation);
    ExpectInUse(copy, pool);
    EXPECT_NEAR(glm::distance(copy->GetTransform()->Position(), position), 0.0f, 1e-4f);
    // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(copy->GetTransform()->Rotation(), rotation)), 1.0f, 1e-5f);
    EXPECT_EQ(w.Scene().Find("Missile(Clone)1"), copy); // a root object of the scene

    copy->GetTransform()->SetPosition(Vector3(-7, 3, 9));
    // Recycling puts the copy under the moved and turned pool object, so its local pose has to
    // change for the world position to stay at (-7, 3, 9).
    Probe(copy)->Recycle();
    ExpectIdle(copy, pool);
    // Parked keeping its world pose.
    EXPECT_NEAR(glm::distance(copy->GetTransform()->Position(), Vector3(-7, 3, 9)), 0.0f, 1e-4f);
    EXPECT_EQ(pool->GameObjectQueue().back(), copy);
}

TEST_F(PoolTest, LifecycleCallsOfAPooledCopy) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    Pool* pool = MakeManager({{missile, 1}})->GetPool(missile);
    SceneObject* copy = pool->GameObjectQueue().front();
    ProbePoolItem* p = Probe(copy);
    // Came into being active: woke and was enabled once, then parked.
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->enables, 1);
    EXPECT_EQ(p->disables, 1);
    w.Step(3);
    EXPECT_EQ(p->starts, 0); // idle copies never start

    // Enabling happens inside the spawn call, whereas Start waits for the next frame. The checks
    // on either side of the step tell the two apart.
    EXPECT_EQ(Spawn(pool), copy);
    EXPECT_EQ(p->enables, 2);
    EXPECT_EQ(p->starts, 0);
    w.Step();
    EXPECT_EQ(p->starts, 1);

    p->Recycle();
    EXPECT_EQ(p->disables, 2);
    // A reused copy is enabled again, for a total of 3, but Awake and Start stay at 1. A pooled
    // component must therefore reset its per-use state in OnEnable.
    Spawn(pool);
    w.Step();
    EXPECT_EQ(p->enables, 3);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(missile->awakes, 0); // the template itself never runs
}

TEST_F(PoolTest, CopyOfAnInactiveTemplateWakesOnlyWhenFirstHandedOut) {
    ProbePoolItem* marker = MakeTemplate("Marker", /*active=*/false);
    Pool* pool = MakeManager({{marker, 1}})->GetPool(marker);
    ProbePoolItem* p = Probe(pool->GameObjectQueue().front());
    // The counters only ever go up, so a sum of zero means that none of the three calls happened.
    EXPECT_EQ(p->awakes + p->enables + p->disables, 0);
    ExpectIdle(p->GetObject(), pool);

    // No frame is stepped after this, so Awake and OnEnable must both have run within the spawn.
    SceneObject* copy = Spawn(pool);
    ExpectInUse(copy, pool);
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->enables, 1);
}

TEST_F(PoolTest, TemplateMayBeAnObjectOfTheRunningScene) {
    SceneObject* root = w.Create("Smoke");
    auto* smoke = root->AddComponent<ProbePoolItem>();
    Pool* pool = MakeManager({}, 2)->GetPool_AutoCreate(smoke);
    EXPECT_EQ(QueueNames(pool), (std::vector<std::string>{"Smoke(Clone)1", "Smoke(Clone)2"}));
    // The template serves only as a source: it stays active in the scene, is not flagged as pooled
    // and is given no pool of its own.
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FALSE(smoke->IsInPool());
    EXPECT_EQ(smoke->GetPool(), nullptr);
}

namespace {
// A pooled type nobody registered: its copies lose the PoolItem.
class UnregisteredPoolItem : public PoolItem {
    ENGINE_COMPONENT(UnregisteredPoolItem)
};
} // namespace

TEST_F(PoolTest, TemplateWhosePoolItemCannotBeCopiedGivesNoCopies) {
    PoolManager* m = MakeManager();
    engine::SceneObject* root = Templates().CreateObject("Ghost");
    // Adding the component directly works without registration, so the template itself is whole
    // and the loss appears only in its copies.
    auto* item = root->AddComponent<UnregisteredPoolItem>();
    engine::LogCapture cap;
    Pool* pool = m->GetPool_AutoCreate(item);
    // The pool is still created and returned. It just has nothing to hand out, so callers must
    // check the spawned object as well as the pool.
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->GameObjectQueue().empty());
    EXPECT_EQ(pool->SpawnGameObjectPoolItem(engine::Vector3(0), engine::IdentityRotation()), nullptr);
    // Preloading and spawning both meet this fault, so the test looks for the text and does not
    // compare an exact list.
    EXPECT_TRUE(cap.Contains("The prefab has no PoolItem component which name is : Ghost"));
    // The frame lets discarded copies be removed before the scene is searched for leftovers.
    w.Step();
    EXPECT_EQ(w.Scene().Find("Ghost(Clone)"), nullptr) << "no broken copy is left in the scene";
}
