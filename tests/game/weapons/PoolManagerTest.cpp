// PoolManager: the registry, creation from scene data, every logged fault,
// teardown, and copies that outlive their pool.

#include "tests/game/weapons/PoolTestWorld.h"

#include <functional>

#include "engine/data/SceneFile.h"

using engine::LogCapture;
using engine::SceneObject;
using Texts = std::vector<std::string>;

// Exercises the manager's registry and its pools from creation to teardown, comparing queues,
// counters, liveness and the exact error texts logged. MakeManager fills the list before the
// manager wakes, so the listed pools exist once it returns, while GetPool_AutoCreate adds others
// on request. A LogCapture is opened just before the action under test, which keeps setup messages
// out of the comparison. After a destroying call a test steps a frame before it asks whether the
// objects are gone. The struct here forwards to the unregister call so that a test can reach it
// directly.
struct PoolManagerTestAccess {
    static void UnRegist(PoolManager* m, PoolItem* item) { m->UnRegistPoolFromPoolsDictionary(item); }
};

using PoolManagerTest = PoolTestWorld;

TEST_F(PoolManagerTest, InstanceIsTheLatestManagerAndGoesWithItsScene) {
    EXPECT_EQ(PoolManager::GetInstance(), nullptr);
    PoolManager* first = MakeManager();
    EXPECT_EQ(PoolManager::GetInstance(), first);
    PoolManager* second = MakeManager();
    EXPECT_EQ(PoolManager::GetInstance(), second);
    // Replacing the running scene takes both managers with it, so the instance must become null
    // and not fall back to the first one.
    w.Engine().Scenes().CreateScene("Next");
    EXPECT_EQ(PoolManager::GetInstance(), nullptr);
}

TEST_F(PoolManagerTest, AutoCreateTwiceGivesOnePoolPreloadedOnce) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    // With an empty list no pool exists yet, so the 4 copies counted below come from the first
    // automatic creation. A second preload would bring the counter to 8.
    PoolManager* manager = MakeManager({}, 4);
    EXPECT_FALSE(manager->HasPool(missile));
    Pool* pool = manager->GetPool_AutoCreate(missile);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(manager->GetPool_AutoCreate(missile), pool);
    EXPECT_TRUE(manager->HasPool(missile));
    EXPECT_EQ(manager->GetPool(missile), pool);
    EXPECT_EQ(pool->HitstoryCounter(), 4);
    EXPECT_EQ(pool->GameObjectQueue().size(), 4u);
    EXPECT_EQ(manager->GetTransform()->ChildCount(), 1u);
    // Automatic creation also records the template in the list, with autoPreloadNum as its amount.
    ASSERT_EQ(manager->poolItemInfoList.size(), 1u);
    EXPECT_EQ(manager->poolItemInfoList[0].poolItem, missile);
    EXPECT_EQ(manager->poolItemInfoList[0].initNum, 4);
}

TEST_F(PoolManagerTest, DuplicateTemplateInTheListMakesOnePoolAndLogsOnce) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    ProbePoolItem* bullet = MakeTemplate("Bullet");
    // The capture has to open before the manager is made, because the duplicate is reported while
    // the list is processed.
    LogCapture cap;
    PoolManager* manager = MakeManager({{missile, 2}, {bullet, 1}, {missile, 5}});
    EXPECT_EQ(cap.Errors(), (Texts{"PoolManager has already created the Pool which name is : Missile Pool"}));
    EXPECT_EQ(manager->GetTransform()->ChildCount(), 2u);
    // The first entry wins: the queue holds 2 copies, not the 5 of the later entry or 7 for both.
    EXPECT_EQ(manager->GetPool(missile)->GameObjectQueue().size(), 2u);
    EXPECT_EQ(manager->GetPool(bullet)->GameObjectQueue().size(), 1u);
}

TEST_F(PoolManagerTest, PoolsArePreloadedFromSceneData) {
    const char* json = R"({"objects": [
        {"name": "Missile", "active": false, "components": [{"type": "ProbePoolItem"}]},
        {"name": "PoolManager", "components": [{"type": "PoolManager", "autoPreloadNum": 3,
            "poolItemInfoList": [{"poolItem": {"ref": "Missile"}, "initNum": 2}]}]}
    ]})";
    w.Engine().Scenes().AddToBuildList(
        "Pools", [json](engine::Scene& s) { return engine::LoadSceneFromString(json, "pools.json", s); });
    // Pools are built during the load, so the capture starts ahead of it to prove that the whole
    // load logs no error.
    LogCapture cap;
    ASSERT_TRUE(w.Engine().Scenes().LoadScene("Pools"));
    EXPECT_TRUE(cap.Errors().empty());
    PoolManager* manager = PoolManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->autoPreloadNum, 3);
    // The template is inactive in the scene data, and Find must still return it.
    auto* missile = w.Scene().Find("Missile")->GetComponent<PoolItem>();
    Pool* pool = manager->GetPool(missile);
    ASSERT_NE(pool, nullptr);
    // The entry's own initNum of 2 decides the preload here; autoPreloadNum is 3 and would have
    // given a third name.
    EXPECT_EQ(QueueNames(pool), (Texts{"Missile(Clone)1", "Missile(Clone)2"}));
}

// The cases run in order and share one pool of two copies, so a case that takes a copy must put it
// back. Cases that need a different setup build their own manager or pool, which leaves bullet
// without a pool in the shared manager.
TEST_F(PoolManagerTest, EveryFaultLogsItsTextAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> run;
        Texts errors;
    };
    ProbePoolItem* missile = MakeTemplate("Missile");
    ProbePoolItem* bullet = MakeTemplate("Bullet"); // never gets a pool
    PoolManager* manager = MakeManager({{missile, 2}});
    Pool* pool = manager->GetPool(missile);

    const Case cases[] = {
        {"double recycle",
         [&] {
             SceneObject* copy = Spawn(pool);
             Probe(copy)->Recycle();
             Probe(copy)->Recycle();
             // A second recycle that got through would queue the same copy twice, giving a count
             // of 1+1 and a size of 3, and two later spawns would hand out one object.
             EXPECT_EQ(std::count(pool->GameObjectQueue().begin(), pool->GameObjectQueue().end(), copy), 1);
             EXPECT_EQ(pool->GameObjectQueue().size(), 2u);
         },
         {"This poolItem has already been recycle !"}},
        {"recycle of an idle preloaded copy",
         [&] { Probe(pool->GameObjectQueue().front())->Recycle(); },
         {"This poolItem has already been recycle !"}},
        {"second Initialize",
         [&] {
             // A different template and amount are passed on purpose: the prefab, the queue of 2
             // and the counter of 2 must all remain from the first call.
             pool->Initialize(bullet->GetObject(), 5);
             EXPECT_EQ(pool->Prefab(), missile->GetObject());
             EXPECT_EQ(pool->GameObjectQueue().size(), 2u);
             EXPECT_EQ(pool->HitstoryCounter(), 2);
         },
         {"GameObjectPool has already been initialized !"}},
        {"GetPool miss", [&] { EXPECT_EQ(manager->GetPool(bullet), nullptr); },
         {"GetPool():There is no named Bullet Pool in m_PoolsDictionary"}},
        {"UnRegist miss", [&] { PoolManagerTestAccess::UnRegist(manager, bullet); },
         {"UnRegist():There is no named Bullet Pool in m_PoolsDictionary"}},
        {"DestroyPool of a template without a pool", [&] { manager->DestroyPool(bullet); },
         {"GetPool():There is no named Bullet Pool in m_PoolsDictionary",
          "The Pool has already been destroy which name is : Bullet Pool"}},
        {"GetPool_AutoCreate of nothing", [&] { EXPECT_EQ(manager->GetPool_AutoCreate(nullptr), nullptr); },
         {"GetPool_AutoCreate():The poolItem is null"}},
        {"recycle of an object that never came from a pool",
         [&] {
             auto* loose = w.Create("Loose")->AddComponent<ProbePoolItem>();
             loose->Recycle();
             // With no pool to return to, the object is left active and is not parked.
             EXPECT_TRUE(loose->GetObject()->ActiveSelf());
         },
         {"This poolItem does not belong to any Pool which name is : Loose"}},
        {"missing template in the scene's list",
         [&] {
             // The null sits at index 1, counted from zero as in the message. The valid entry
             // before it still gets its pool, and the single child shows that none was made for
             // the null.
             PoolManager* m = MakeManager({{bullet, 1}, {nullptr, 3}});
             EXPECT_TRUE(m->HasPool(bullet));
             EXPECT_EQ(m->GetTransform()->ChildCount(), 1u);
         },
         {"InitializePoolManager():The poolItem of poolItemInfoList[1] is null"}},
        {"negative preload amount",
         [&] {
             ProbePoolItem* flash = MakeTemplate("Flash");
             // The pool is still registered despite the bad amount. It starts empty, and the first
             // spawn makes copy number 1.
             Pool* p = MakeManager({{flash, -2}})->GetPool(flash);
             EXPECT_TRUE(p->GameObjectQueue().empty());
             EXPECT_EQ(Spawn(p)->Name(), "Flash(Clone)1");
         },
         {"GameObjectPool can not preload a negative amount -2 which name is : Flash Pool"}},
        {"template without a PoolItem",
         [&] {
             SceneObject* rock = Templates().CreateObject("Rock");
             auto* p = w.Create("Rock Pool")->AddComponent<Pool>();
             // Initialize is called directly because a manager takes a PoolItem, which this
             // template lacks. The rejected copies do not raise the counter.
             p->Initialize(rock, 3);
             EXPECT_TRUE(p->GameObjectQueue().empty());
             EXPECT_EQ(p->HitstoryCounter(), 0);
         },
         {"The prefab has no PoolItem component which name is : Rock"}},
        {"template destroyed while its pool is empty",
         [&] {
             auto* smoke = w.Create("Smoke")->AddComponent<ProbePoolItem>();
             // An amount of 0 leaves nothing queued, so the spawn below has to copy the template,
             // which by then is gone.
             Pool* p = MakeManager({{smoke, 0}})->GetPool(smoke);
             engine::Scene::Destroy(smoke->GetObject());
             w.Step();
             EXPECT_EQ(Spawn(p), nullptr);
         },
         {"SpawnGameObjectPoolItem():The prefab has already been destroy which name is : Smoke Pool"}},
        {"spawn from a pool never initialised",
         [&] { EXPECT_EQ(Spawn(w.Create("Bare Pool")->AddComponent<Pool>()), nullptr); },
         {"GameObjectPool has not been initialized !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps one case's messages out of the next. The whole list
        // is compared, so an extra error fails as well as a missing one.
        LogCapture cap;
        c.run();
        EXPECT_EQ(cap.Errors(), c.errors);
    }
}

TEST_F(PoolManagerTest, DestroyPoolRecyclesCopiesThatAreOutThenDestroysAll) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    ProbePoolItem* bullet = MakeTemplate("Bullet");
    PoolManager* manager = MakeManager({{missile, 3}, {bullet, 1}});
    Pool* pool = manager->GetPool(missile);
    // Spawning takes from the front, so with 3 preloaded copies the two spawns below leave this
    // last one idle. The test thus covers both copies that are out and one that is queued.
    SceneObject* pooled = pool->GameObjectQueue().back();
    SceneObject* a = Spawn(pool);
    SceneObject* b = Spawn(pool);
    SceneObject* otherOut = Spawn(manager->GetPool(bullet));
    SceneObject* poolObject = pool->GetObject();

    LogCapture cap;
    manager->DestroyPool(missile);
    EXPECT_TRUE(cap.Errors().empty());
    // These checks read the components, so they must run before the frame that removes the
    // objects.
    for (SceneObject* o : {a, b}) {
        EXPECT_TRUE(Probe(o)->IsInPool());
        EXPECT_EQ(Probe(o)->disables, 2); // parked at creation, recycled at teardown
    }
    // The registry entry goes at once, before the objects do. The capture is still open, so the
    // check at the end also shows that HasPool logs no error on a miss.
    EXPECT_FALSE(manager->HasPool(missile));
    w.Step();
    for (SceneObject* o : {a, b, pooled, poolObject}) EXPECT_FALSE(engine::Alive(o));
    EXPECT_FALSE(engine::Alive(pool));
    // The other pool and its copy are untouched.
    EXPECT_TRUE(otherOut->ActiveSelf());
    EXPECT_TRUE(manager->HasPool(bullet));

    // Asking again makes a new pool whose copies are numbered from 1.
    Pool* again = manager->GetPool_AutoCreate(missile);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, pool);
    EXPECT_EQ(again->GameObjectQueue().front()->Name(), "Missile(Clone)1");
    EXPECT_TRUE(cap.Errors().empty());
}

TEST_F(PoolManagerTest, DestroyAllPoolsTearsDownEveryPoolAndKeepsTheList) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    ProbePoolItem* bullet = MakeTemplate("Bullet");
    PoolManager* manager = MakeManager({{missile, 2}, {bullet, 2}});
    std::vector<SceneObject*> copies;
    for (PoolItem* t : {(PoolItem*)missile, (PoolItem*)bullet}) {
        Pool* p = manager->GetPool(t);
        // All copies are noted before one is taken out, so the list covers one used and one idle
        // copy of each template.
        copies.insert(copies.end(), p->GameObjectQueue().begin(), p->GameObjectQueue().end());
        Spawn(p);
    }
    LogCapture cap;
    manager->DestroyAllPools();
    EXPECT_TRUE(cap.Errors().empty());
    EXPECT_FALSE(manager->HasPool(missile));
    EXPECT_FALSE(manager->HasPool(bullet));
    // Only the registry is emptied; the list keeps its two entries.
    EXPECT_EQ(manager->poolItemInfoList.size(), 2u);
    w.Step();
    for (SceneObject* o : copies) EXPECT_FALSE(engine::Alive(o));
    EXPECT_EQ(manager->GetTransform()->ChildCount(), 0u);
}

TEST_F(PoolManagerTest, PoolOnDestroyEmptiesThePoolForGood) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    Pool* pool = MakeManager({{missile, 2}})->GetPool(missile);
    SceneObject* out = Spawn(pool);
    SceneObject* idle = pool->GameObjectQueue().front();

    // Called directly, this clears the pool's contents while the pool object itself stays alive,
    // so its state can still be read.
    pool->PoolOnDestroy();
    EXPECT_EQ(pool->HitstoryCounter(), 0);
    EXPECT_EQ(pool->Prefab(), nullptr);
    EXPECT_TRUE(pool->GameObjectQueue().empty());
    // The flag stays set, so a later spawn reports a destroyed pool and not one that was never
    // initialized.
    EXPECT_TRUE(pool->IsInitialized());
    EXPECT_TRUE(out->ActiveSelf()); // copies that are out are not touched

    LogCapture cap;
    EXPECT_EQ(Spawn(pool), nullptr);
    EXPECT_EQ(cap.Errors(), (Texts{"SpawnGameObjectPoolItem():The Pool has already been destroy which name is : Missile Pool"}));

    // The copy that was out ends when it comes back, and leaves the pool alone.
    cap.Clear();
    Probe(out)->Recycle();
    EXPECT_EQ(cap.Errors(), (Texts{"The Pool of this poolItem has already been destroy which name is : Missile(Clone)1"}));
    EXPECT_FALSE(out->ActiveSelf());
    // One disable came from parking at creation, the other from this recycle.
    EXPECT_EQ(Probe(out)->disables, 2);
    EXPECT_TRUE(pool->GameObjectQueue().empty());
    cap.Clear();
    // No frame has passed, so the copy can still be called. It already counts as recycled and
    // gives the double-recycle message.
    Probe(out)->Recycle();
    EXPECT_EQ(cap.Errors(), (Texts{"This poolItem has already been recycle !"}));
    w.Step();
    EXPECT_FALSE(engine::Alive(out));
    EXPECT_FALSE(engine::Alive(idle));
}

TEST_F(PoolManagerTest, CopyThatOutlivesItsPoolObjectRecyclesSafely) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    PoolManager* manager = MakeManager({{missile, 1}});
    Pool* pool = manager->GetPool(missile);
    SceneObject* out = Spawn(pool);
    // Destroying the object directly bypasses DestroyPool, so the manager is not told. The copy
    // that is out has no parent and therefore survives its pool.
    engine::Scene::Destroy(pool->GetObject());
    w.Step();
    ASSERT_FALSE(engine::Alive(pool));
    // A copy must report null for a dead pool, never the old pointer.
    EXPECT_EQ(Probe(out)->GetPool(), nullptr);

    LogCapture cap;
    Probe(out)->Recycle();
    EXPECT_EQ(cap.Errors(), (Texts{"The Pool of this poolItem has already been destroy which name is : Missile(Clone)1"}));
    // The manager notices the dead pool and starts a fresh one.
    Pool* fresh = manager->GetPool_AutoCreate(missile);
    ASSERT_TRUE(engine::Alive(fresh));
    EXPECT_EQ(fresh->GameObjectQueue().front()->Name(), "Missile(Clone)1");
}

TEST_F(PoolManagerTest, CopyKeptAcrossASceneLoadRecyclesSafelyAfterItsPoolIsGone) {
    ProbePoolItem* missile = MakeTemplate("Missile");
    Pool* pool = MakeManager({{missile, 1}})->GetPool(missile);
    SceneObject* out = Spawn(pool);
    // This must come before the scene change, or the copy would be unloaded along with its pool.
    w.Engine().Scenes().DontDestroyOnLoad(out);
    w.Engine().Scenes().CreateScene("Next"); // the pool's scene is unloaded and freed

    LogCapture cap;
    Probe(out)->Recycle();
    EXPECT_EQ(cap.Errors(), (Texts{"The Pool of this poolItem has already been destroy which name is : Missile(Clone)1"}));
    // The recycle ends the copy since no pool can take it back, and the frame completes its
    // removal.
    w.Step();
    EXPECT_FALSE(engine::Alive(out));
}
