#include "content/AdUnits.h"

#include "platform/engine/Engine.h"

namespace content {

AdUnits GameAdUnits() {
    return {
        .banner = {"7bb398a0d1690067d9da7277f0c467a0"},
        .interstitial = {"34ff956611b243ebe6e024ad6d6734f5"},
        .rewardedVideo = {"b7324a32999d730c1db0fe9e1a6d5719"},
    };
}

engine::SceneObject* AddMediation() {
    engine::SceneObject* holder = engine::Engine::CreateObject("Mediation");
    auto* mediation = holder->AddComponent<Mediation>(GameAdUnits());
    // The phone's usual strip along the top: the 336 x 280 box the component
    // starts with covers the main menu's title and half its PLAY button.
    mediation->nuvexBannerSize = BannerSize::Width320Height50;
    return holder;
}

}  // namespace content
