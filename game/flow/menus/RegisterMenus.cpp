/*
 * Makes the menu components and their button operations known by name, so that menus can be
 * written as data. RegisterMenuTypes first brings in the interface, audio and content types the
 * menus use, then registers the menu components, and ends with three factories that turn a
 * prefixed asset path into a sprite, a texture or a sky material. The strings given here are the
 * ones data refers to, so renaming one breaks the data that uses it. It must run before a scene
 * that names these types is loaded.
 */
#include "game/flow/menus/RegisterMenus.h"

#include "engine/audio/RegisterAudio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Sprite.h"
#include "game/content/RegisterContent.h"
#include "game/content/sounds/SoundBank.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/content/weather/Weather.h"
#include "game/flow/menus/AttractMode.h"
#include "game/flow/menus/FlashScene.h"
#include "game/flow/menus/LoadScene.h"
#include "game/flow/menus/LoadingHelper.h"
#include "game/flow/menus/MainMenu.h"
#include "game/flow/menus/MapSelection.h"
#include "game/flow/menus/MenuScenery.h"
#include "game/flow/menus/MenuScreen.h"
#include "game/flow/menus/PlaneSelector.h"

namespace {

// A factory is given the part of the path after its prefix, so "texture:MenuBackground" arrives as
// "MenuBackground". A name that a factory does not know gives null.
void RegisterMenuAssets() {
    using engine::AssetRegistry;
    AssetRegistry::RegisterAssetFactory("sprite:", [](const std::string& name) -> engine::AssetPtr {
        auto& atlas = content::SpriteAtlas::Get();
        // Asking first makes an unknown name end as null here, before GetSprite is called with it.
        if (!atlas.Has(name)) return nullptr;
        return atlas.GetSprite(name);
    });
    AssetRegistry::RegisterAssetFactory("texture:", [](const std::string& name) -> engine::AssetPtr {
        if (name == "MenuBackground") return content::SpriteAtlas::MenuBackgroundTexture();
        if (name == "BloodOverlay") return content::SpriteAtlas::BloodOverlayTexture();
        return nullptr;
    });
    AssetRegistry::RegisterAssetFactory("Generated/Materials/", [](const std::string& name) -> engine::AssetPtr {
        if (name == "SkySunny") return content::SkyMaterial(content::WeatherKind::Sunny);
        if (name == "SkyRainy") return content::SkyMaterial(content::WeatherKind::Rainy);
        return nullptr;
    });
}

} // namespace

void RegisterMenuTypes() {
    using engine::TypeRegistry;
    engine::RegisterUITypes();
    engine::RegisterAudioTypes();            // menu clicks and the rain's sound
    content::SoundBank::RegisterAssets();
    content::RegisterContentTypes();         // the rain effect the weather drives
    TypeRegistry::Register<engine::MenuNavigator>("MenuNavigator")
        .Operation("Submit", &engine::MenuNavigator::Submit)
        .Operation("Back", &engine::MenuNavigator::Back);
    TypeRegistry::Register<LoadingHelper>("LoadingHelper").Operation("LoadMain", &LoadingHelper::LoadMain);
    TypeRegistry::Register<LoadScene>("LoadScene");
    // The operation LoadScene is MainMenu's own method and takes the scene's name; it shares
    // nothing but its name with the component type registered just above.
    TypeRegistry::Register<MainMenu>("MainMenu").Operation("LoadScene", &MainMenu::LoadScene);
    TypeRegistry::Register<FlashScene>("FlashScene");
    TypeRegistry::Register<AttractMode>("AttractMode");
    TypeRegistry::Register<MapSelection>("MapSelection")
        .Operation("TerrainSwitcher", &MapSelection::TerrainSwitcher)
        .Operation("WeatherSwitcher", &MapSelection::WeatherSwitcher);
    // ChangePlane takes the step as its argument, so one operation serves both the next and the
    // previous button.
    TypeRegistry::Register<PlaneSelector>("PlaneSelector")
        .Operation("ChangePlane", &PlaneSelector::ChangePlane)
        .Operation("LoadGame", &PlaneSelector::LoadGame);
    TypeRegistry::Register<AircraftModelView>("AircraftModelView");
    TypeRegistry::Register<Turntable>("Turntable");
    TypeRegistry::Register<GeneratedArea>("GeneratedArea");
    // OpenPanel is bound to the wrapper that drops the returned panel, so the bound method returns
    // nothing.
    TypeRegistry::Register<MenuScreen>("MenuScreen")
        .Operation("OpenPanel", &MenuScreen::OpenPanelOperation)
        .Operation("CloseTopPanel", &MenuScreen::CloseTopPanel)
        .Operation("QuitGame", &MenuScreen::QuitGame);
    RegisterMenuAssets();
}
