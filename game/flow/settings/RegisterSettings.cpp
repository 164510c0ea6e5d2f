/*
 * Ties the type and operation names used as strings to the classes and member functions behind
 * them. A control finds its target by such a string, so a renamed method needs its string kept or
 * the data changed along with it.
 */
#include "game/flow/settings/RegisterSettings.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUI.h"
#include "game/flow/settings/MusicVolumeSetting.h"
#include "game/flow/settings/Quality.h"
#include "game/flow/settings/Settings.h"

void RegisterSettingsTypes() {
    using engine::TypeRegistry;
    // Settings and Quality point to UI widgets such as Slider and Text, so the UI types are
    // registered along with them.
    engine::RegisterUITypes();
    TypeRegistry::Register<Settings>("Settings")
        .Operation("StoreRollSensivity", &Settings::StoreRollSensivity)
        .Operation("StorePitchSensivity", &Settings::StorePitchSensivity)
        .Operation("StoreUseGyro", &Settings::StoreUseGyro)
        .Operation("StorePitchOffset", &Settings::StorePitchOffset)
        .Operation("StoreHandeness", &Settings::StoreHandeness)
        .Operation("StoreCockpitView", &Settings::StoreCockpitView)
        .Operation("ResetPreferences", &Settings::ResetPreferences)
        .Operation("QuitGame", &Settings::QuitGame);
    TypeRegistry::Register<MusicVolumeSetting>("MusicVolumeSetting")
        .Operation("StoreMusicVolume", &MusicVolumeSetting::StoreMusicVolume);
    TypeRegistry::Register<Quality>("Quality").Operation("SwitchQuality", &Quality::SwitchQuality);
}
