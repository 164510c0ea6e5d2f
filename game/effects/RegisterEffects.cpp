/*
 * Enters the effect components in the type registry by name, links the derived ones to their
 * bases, then registers the screen shaders and the "shader:" asset prefix. The weapon types go
 * first because the pooled effects name PoolItem as their base.
 */
#include "game/effects/RegisterEffects.h"

#include "engine/core/TypeRegistry.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/Shader.h"
#include "game/effects/BloodScreenEffect.h"
#include "game/effects/Effect.h"
#include "game/effects/FallingDebris.h"
#include "game/effects/GaussianBlurScreenEffect.h"
#include "game/effects/MinimumScreenSize.h"
#include "game/effects/ScreenEffectShaders.h"
#include "game/effects/ScreenPostEffectBase.h"
#include "game/effects/TailFlame.h"
#include "game/effects/TrailSmoke.h"
#include "game/weapons/RegisterWeapons.h"

void RegisterEffectTypes() {
    using engine::TypeRegistry;
    RegisterWeaponTypes(); // the PoolItem base and its operations
    TypeRegistry::Register<TailFlame>("TailFlame").Operation("Recycle", &TailFlame::Recycle);
    TypeRegistry::Register<TrailSmoke>("TrailSmoke").Operation("Recycle", &TrailSmoke::Recycle);
    TypeRegistry::Register<Effect>("Effect").Operation("Recycle", &Effect::Recycle);
    // Has no Recycle operation of its own, since a piece returns with the effect that holds it.
    TypeRegistry::Register<FallingDebris>("FallingDebris");
    TypeRegistry::Register<MinimumScreenSize>("MinimumScreenSize");
    for (const char* t : {"TailFlame", "TrailSmoke", "Effect"}) TypeRegistry::SetBase(t, "PoolItem");
    TypeRegistry::Register<ScreenPostEffectBase>("ScreenPostEffectBase");
    TypeRegistry::Register<GaussianBlurScreenEffect>("GaussianBlurScreenEffect");
    TypeRegistry::Register<BloodScreenEffect>("BloodScreenEffect");
    TypeRegistry::SetBase("GaussianBlurScreenEffect", "ScreenPostEffectBase");
    TypeRegistry::SetBase("BloodScreenEffect", "ScreenPostEffectBase");

    // Runs its body only once, so it does no harm if a blur component's constructor has already
    // set it off.
    screen_effect_shaders::Register();
    // Shaders carry the asset path "shader:<Name>"; this lets scene files
    // and template copies name them that way.
    engine::AssetRegistry::RegisterAssetFactory("shader:", [](const std::string& name) -> engine::AssetPtr {
        // Looked up when an asset is requested, not now, so a shader registered later under the
        // same name is the one found.
        return engine::Shader::Find(name);
    });
}
