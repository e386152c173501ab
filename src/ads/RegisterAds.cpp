/*
 * Runs the registration function of each part of the ad layer, one after another.
 */
#include "ads/RegisterAds.h"

#include "ads/Mediation.h"
#include "ads/OfferWall.h"
#include "ads/Ostrel_AdsManager.h"
#include "platform/ads/DesktopAdSdk.h"

void RegisterAds() {
    platform::RegisterAdSdkOperations();
    RegisterMediation();
    RegisterOstrelAdsManager();
    RegisterOfferWall();
}
