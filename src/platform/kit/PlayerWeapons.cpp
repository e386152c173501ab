/*
 * Switches the player between the weapons of an ordered list by activating one object and
 * deactivating the one before. Start puts them all away and takes the starting weapon or, failing
 * that, the first carried one; from then on Update turns the sign of the input's weapon step into
 * a change. Start and Step both go through SelectWeapon, which updates currentWeapon along with
 * the active objects.
 */
#include "platform/kit/PlayerWeapons.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kit/WeaponBehavior.h"

namespace kit {

bool PlayerWeapons::IsCarried(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return false;
    const WeaponSlot& slot = weaponOrder[static_cast<size_t>(index)];
    // Being marked as carried is not enough: the slot must also refer to a weapon object.
    return slot.haveWeapon && slot.weapon;
}

WeaponBehavior* PlayerWeapons::CurrentWeapon() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) return nullptr;
    engine::GameObject* o = weaponOrder[static_cast<size_t>(currentWeapon)].weapon.Get();
    return o ? o->GetComponent<WeaponBehavior>() : nullptr;
}

void PlayerWeapons::Start() {
    // The chosen starting weapon comes with the player even when the list
    // does not mark it carried.
    const int n = static_cast<int>(weaponOrder.size());
    if (firstWeapon >= 0 && firstWeapon < n && weaponOrder[static_cast<size_t>(firstWeapon)].weapon)
        weaponOrder[static_cast<size_t>(firstWeapon)].haveWeapon = true;
    for (int i = 0; i < n; ++i)
        if (engine::GameObject* o = weaponOrder[static_cast<size_t>(i)].weapon.Get()) o->SetActive(false);
    if (SelectWeapon(firstWeapon)) return;
    engine::Debug::LogWarning("PlayerWeapons: starting weapon " + std::to_string(firstWeapon) +
                              " is not in the weapon list; taking the first carried one.");
    for (int i = 0; i < n; ++i)
        if (SelectWeapon(i)) return;
}

bool PlayerWeapons::SelectWeapon(int index) {
    if (!IsCarried(index)) return false;
    // Choosing the weapon already in hand counts as success, which also ends the search in Step.
    if (index == currentWeapon) return true;
    if (currentWeapon >= 0 && currentWeapon < static_cast<int>(weaponOrder.size()))
        if (engine::GameObject* old = weaponOrder[static_cast<size_t>(currentWeapon)].weapon.Get())
            old->SetActive(false);
    currentWeapon = index;
    weaponOrder[static_cast<size_t>(index)].weapon->SetActive(true);
    return true;
}

void PlayerWeapons::Step(int direction) {
    const int n = static_cast<int>(weaponOrder.size());
    if (n == 0) return;
    int i = currentWeapon < 0 ? 0 : currentWeapon;
    // At most n tries: if no other slot is carried, the last try lands back on the current weapon.
    for (int tried = 0; tried < n; ++tried) {
        // Adding n before the second remainder keeps the index from going negative: with 3 slots,
        // stepping -1 from 0 gives -1, then 2.
        i = ((i + direction) % n + n) % n;
        if (SelectWeapon(i)) return;
    }
}

void PlayerWeapons::Update() {
    const int step = platform::Input::Current().weaponStep;
    if (step > 0) NextWeapon();
    if (step < 0) PrevWeapon();
}

}  // namespace kit
