/*
 * Enters each service component in the engine's type registry under a string name and attaches the
 * methods that can be called by name as operations. The calls chain: Register returns the entry on
 * which Operation adds one method after another. A component type that is not entered here has no
 * name in the registry from this function.
 */
#include "game/services/RegisterServices.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/AdManager.h"
#include "game/services/AppServicesInit.h"
#include "game/services/HouseAdNetworkSettings.h"
#include "game/services/HouseAdOverlay.h"
#include "game/services/PlacementNetworkAdController.h"
#include "game/services/RatePromptDialog.h"
#include "game/services/Sample.h"
#include "game/services/ServicesTestDriver.h"
#include "game/services/UIRoundedBox.h"
#include "game/services/UIStar.h"
#include "game/services/UnitNetworkAdController.h"
#include "game/services/iOSReviewRequest.h"

void RegisterServicesTypes() {
    using engine::TypeRegistry;
    // Only the two show calls are exposed by name; code holding the manager, such as the test
    // driver, calls the same methods directly.
    TypeRegistry::Register<AdManager>("AdManager")
        .Operation("ShowInterstitialVideoAd", &AdManager::ShowInterstitialVideoAd)
        .Operation("ShowRewardedVideoAd", &AdManager::ShowRewardedVideoAd);
    TypeRegistry::Register<UnitNetworkAdController>("UnitNetworkAdController")
        .Operation("RequestInterstitial", &UnitNetworkAdController::RequestInterstitial)
        .Operation("RequestRewardedVideo", &UnitNetworkAdController::RequestRewardedVideo)
        .Operation("ShowInterstitial", &UnitNetworkAdController::ShowInterstitial)
        .Operation("ShowRewardedVideo", &UnitNetworkAdController::ShowRewardedVideo);
    // Both operations take the delay in seconds as a float argument, so whatever invokes them by
    // name has to supply one.
    TypeRegistry::Register<PlacementNetworkAdController>("PlacementNetworkAdController")
        .Operation("ShowInterstitial", &PlacementNetworkAdController::ShowInterstitial)
        .Operation("ShowRewardedVideo", &PlacementNetworkAdController::ShowRewardedVideo);
    TypeRegistry::Register<HouseAdNetworkSettings>("HouseAdNetworkSettings")
        .Operation("Apply", &HouseAdNetworkSettings::Apply);
    TypeRegistry::Register<HouseAdOverlay>("HouseAdOverlay").Operation("CloseAd", &HouseAdOverlay::CloseAd);
    // The dialog's own buttons do not go through these names, as Build connects them to the
    // methods directly. The operations give the same two answers by name, and both do nothing
    // unless the dialog is open and not yet thanking.
    TypeRegistry::Register<RatePromptDialog>("RatePromptDialog")
        .Operation("RateNow", &RatePromptDialog::RateNow)
        .Operation("Later", &RatePromptDialog::Later);
    // Drawn shapes with no operations; they are registered by type name alone.
    TypeRegistry::Register<UIStar>("UIStar");
    TypeRegistry::Register<UIRoundedBox>("UIRoundedBox");
    TypeRegistry::Register<AppServicesInit>("AppServicesInit");
    // The operation name is shorter than the method here: it is looked up as Request, not
    // RequestReview.
    TypeRegistry::Register<iOSReviewRequest>("iOSReviewRequest").Operation("Request", &iOSReviewRequest::RequestReview);
    TypeRegistry::Register<Sample>("Sample")
        .Operation("IncreaseEvent", &Sample::IncreaseEvent)
        .Operation("ShowRatePopup", &Sample::ShowRatePopup);
    TypeRegistry::Register<ServicesTestDriver>("ServicesTestDriver")
        .Operation("ForceInterstitial", &ServicesTestDriver::ForceInterstitial)
        .Operation("RewardedVideo", &ServicesTestDriver::RewardedVideo)
        .Operation("RateDialog", &ServicesTestDriver::RateDialog);
}
