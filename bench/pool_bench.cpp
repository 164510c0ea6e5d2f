// Cost of taking a copy from a pool and giving it back: the steady-play
// path that replaces creating and destroying objects.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"
#include "game/weapons/RegisterWeapons.h"

namespace {

void BM_PoolSpawnRecycle(benchmark::State& state) {
    RegisterWeaponTypes();
    engine::Engine eng;
    engine::Scene* scene = eng.Scenes().CreateScene("Bench");
    engine::SceneObject* root = eng.Scenes().TemplateScene().CreateObject("Bullet");
    // The child makes each copy a small hierarchy of two objects rather than a single one.
    eng.Scenes().TemplateScene().CreateObject("Tracer", root);
    auto* item = root->AddComponent<PoolItem>();
    auto* manager = scene->CreateObject("PoolManager")->AddComponent<PoolManager>();
    const int batch = static_cast<int>(state.range(0));
    // Equal to the batch, which is the largest number of copies the loop has out at once.
    manager->autoPreloadNum = batch;
    Pool* pool = manager->GetPool_AutoCreate(item);
    std::vector<PoolItem*> out(batch);
    for (auto _ : state) {
        // Takes the whole batch before giving any back, so the pool has to supply that many
        // different copies instead of handing out the same one again and again.
        for (int i = 0; i < batch; ++i)
            out[i] = pool->SpawnGameObjectPoolItem(engine::Vector3(i, 0, 0), engine::Quaternion(1, 0, 0, 0))
                         ->GetComponent<PoolItem>();
        for (PoolItem* p : out) p->Recycle();
    }
    // One item is a spawn together with its recycle: 1000 iterations with a batch of 50 count as
    // 50,000.
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PoolSpawnRecycle)->Arg(10)->Arg(50);

} // namespace
