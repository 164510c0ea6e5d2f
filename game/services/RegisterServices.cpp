#include "game/services/RegisterServices.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/AdManager.h"

void RegisterServicesTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<AdManager>("AdManager").Operation("ShowInterstitialVideoAd", &AdManager::ShowInterstitialVideoAd);
}
