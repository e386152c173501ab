/*
 * Keeps the player's hit points, mirrors them on the health slider and runs death. Damage that
 * empties them starts the Die routine once, while Update hides the bar and reports the death again
 * each frame, so the installed hook must bear repeated calls.
 */
#include "platform/kit/FPSPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Operations.h"

namespace kit {

std::function<void()>& FPSPlayer::ReportDeath() {
    static std::function<void()> hook;
    return hook;
}

namespace {
// The comma expression exists for its side effect: both methods are bound by name during static
// initialization, and the bool merely holds the result.
const bool registered = (engine::Operations::Bind<FPSPlayer>("FPSPlayer", "ApplyDamage", &FPSPlayer::ApplyDamage),
                         engine::Operations::Bind<FPSPlayer>("FPSPlayer", "HealPlayer", &FPSPlayer::HealPlayer), true);
}  // namespace

engine::GameObject* FPSPlayer::HealthBarObject() const {
    engine::Slider* bar = healthSlider.Get();
    return bar ? bar->gameObject() : nullptr;
}

void FPSPlayer::Start() {
    if (engine::Slider* bar = healthSlider.Get()) {
        bar->maxValue = maximumHitPoints;
        bar->SetValue(hitPoints);
    }
}

void FPSPlayer::Update() {
    if (engine::Slider* bar = healthSlider.Get()) bar->SetValue(hitPoints);
    if (hitPoints <= 0) {
        if (engine::GameObject* barObject = HealthBarObject()) barObject->SetActive(false);
        if (ReportDeath()) ReportDeath()();
    }
}

void FPSPlayer::ApplyDamage(float damage) {
    if (dead_ || !std::isfinite(damage)) return;
    hitPoints -= damage;
    if (hitPoints <= 0) {
        hitPoints = 0;
        // Set before the routine starts, so later hits and heals return early and Die is not
        // started twice: 30 points hit for 50 end at 0, not -20.
        dead_ = true;
        StartRoutine(Die());
    }
}

void FPSPlayer::HealPlayer(float amount) {
    if (dead_ || !std::isfinite(amount) || amount <= 0) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + amount);
}

engine::Routine FPSPlayer::Die() {
    if (ReportDeath()) ReportDeath()();
    if (auto* source = gameObject()->GetComponent<engine::AudioSource>()) source->PlayOneShot(dieSound);
    co_await engine::NextFrame();  // the screen fade would run from here
}

}  // namespace kit
