/*
 * Keeps one weapon object active and moves between the carried ones. SelectWeapon either calls
 * Take at once or, with handling on, records the target in `switchTo_` and starts putting the held
 * gun away. Update watches PutAwayShare and calls Take when it reaches 1, so a delayed switch
 * needs Update to keep running.
 */
#include "platform/kit/WeaponRack.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/Weapon.h"

namespace kit {

bool WeaponRack::IsCarried(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponList.size())) return false;
    const WeaponSlot& slot = weaponList[static_cast<size_t>(index)];
    return slot.owned && slot.weapon;
}

Weapon* WeaponRack::CurrentWeapon() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponList.size())) return nullptr;
    engine::SceneObject* o = weaponList[static_cast<size_t>(currentWeapon)].weapon.Get();
    return o ? o->GetComponent<Weapon>() : nullptr;
}

void WeaponRack::Start() {
    // The chosen starting weapon comes with the player even when the list
    // does not mark it carried.
    const int n = static_cast<int>(weaponList.size());
    // This must come before SelectWeapon, which refuses an entry that is not carried.
    if (firstWeapon >= 0 && firstWeapon < n && weaponList[static_cast<size_t>(firstWeapon)].weapon)
        weaponList[static_cast<size_t>(firstWeapon)].owned = true;
    // Everything is switched off first because Take only turns off the previous selection, and
    // there is none yet.
    for (int i = 0; i < n; ++i)
        if (engine::SceneObject* o = weaponList[static_cast<size_t>(i)].weapon.Get()) o->SetActive(false);
    if (SelectWeapon(firstWeapon)) return;
    engine::Debug::LogWarning("WeaponRack: starting weapon " + std::to_string(firstWeapon) +
                              " is not in the weapon list; taking the first carried one.");
    for (int i = 0; i < n; ++i)
        if (SelectWeapon(i)) return;
}

bool WeaponRack::SelectWeapon(int index) {
    if (!IsCarried(index)) return false;
    Weapon* held = CurrentWeapon();
    if (Weapon::handlingOn && held && held->isActiveAndEnabled()) {
        // Put away first; a second choice meanwhile changes only where it goes, the gun in hand again stays.
        if (index == currentWeapon) {
            switchTo_ = -1;
            held->PutAway(false);
            return true;
        }
        // The start time is set only once, so changing the target half way keeps the progress
        // made.
        if (switchTo_ < 0) {
            putAwayFrom_ = engine::Time::time();
            held->PutAway(true);
        }
        switchTo_ = index;
        return true;
    }
    if (index == currentWeapon) return true;
    Take(index);
    return true;
}

// Expects an index that IsCarried has accepted, since the new entry's object is used unchecked.
void WeaponRack::Take(int index) {
    if (currentWeapon >= 0 && currentWeapon < static_cast<int>(weaponList.size()))
        if (engine::SceneObject* old = weaponList[static_cast<size_t>(currentWeapon)].weapon.Get())
            old->SetActive(false);
    currentWeapon = index;
    weaponList[static_cast<size_t>(index)].weapon->SetActive(true);
}

float WeaponRack::PutAwayShare() const {
    const Weapon* held = CurrentWeapon();
    if (switchTo_ < 0 || !held) return 0;
    const float time = held->HolsterTime();
    // With a holster time of 0.3 s, the share 0.15 s after the start is 0.5.
    return time > 0 ? std::clamp((engine::Time::time() - putAwayFrom_) / time, 0.0f, 1.0f) : 1.0f;
}

void WeaponRack::Step(int direction) {
    const int n = static_cast<int>(weaponList.size());
    if (n == 0) return;
    // Steps count from the pending target, so two quick steps during a switch move two carried
    // weapons along.
    int i = switchTo_ >= 0 ? switchTo_ : currentWeapon < 0 ? 0 : currentWeapon;
    for (int tried = 0; tried < n; ++tried) {
        // Adding `n` keeps a step back from 0 in range: with 4 entries, -1 becomes 3.
        i = ((i + direction) % n + n) % n;
        if (SelectWeapon(i)) return;
    }
}

void WeaponRack::Update() {
    if (switchTo_ >= 0) {
        Weapon* held = CurrentWeapon();
        if (!held || PutAwayShare() >= 1) {
            const int to = switchTo_;
            switchTo_ = -1;
            // The held gun is released even if the target is no longer carried; it then stays in
            // hand and can fire.
            if (held) held->PutAway(false);
            if (IsCarried(to)) Take(to);
        }
    }
    // Read after a finished switch, so a step counts from the weapon just taken out.
    const int step = platform::Input::Current().weaponStep;
    if (step > 0) NextWeapon();
    if (step < 0) PrevWeapon();
}

}  // namespace kit
