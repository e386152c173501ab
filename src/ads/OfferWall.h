#pragma once
// The rewarded-video button. It asks for a rewarded video when it is created,
// shows its button whenever one has loaded, and on a reward adds 5 to a
// class-wide counter shown on its label (shown only: not coins, not stored),
// hides the button and polls again every 2 game seconds until the next video
// has loaded. Polling from the start only when EnabeOfferWall is set.
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Widgets.h"

class OfferWall : public engine::Component {
public:
    bool EnabeOfferWall = false;
    engine::Ref<engine::SceneObject> offerWallButton;

private:
    static int& counter();  // 0 when the process starts

public:
    engine::Ref<engine::Text> totalText;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void ShowRewardedVideo();

    static int Counter() { return counter(); }
    static void ResetCounter() { counter() = 0; }

private:
    void LaunchPolling();
    engine::Routine Polling();
    void RewardedVideoLoaded();
    void RewardEarned();

    int loadedListener_ = 0;
    int rewardListener_ = 0;
    bool polling_ = false;  // one polling routine at a time
};

void RegisterOfferWall();
