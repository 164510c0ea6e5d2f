#include "game/weapons/RegisterWeapons.h"

#include "engine/core/TypeRegistry.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

void RegisterWeaponTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<PoolManager>("PoolManager").Operation("DestroyAllPools", &PoolManager::DestroyAllPools);
    TypeRegistry::Register<Pool>("Pool");
    TypeRegistry::Register<PoolItem>("PoolItem").Operation("Recycle", &PoolItem::Recycle);
}
