#pragma once
// The player's weapons: an ordered list of weapon objects, each carried or
// not, and the entry to start with. Exactly the selected weapon's object is
// active; switching moves between carried entries only. With handling on
// (Weapon::handlingOn) a switch first puts the gun in hand away, over its
// holster time, and only then takes the next one out; off, it is at once.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace kit {

class Weapon;

struct WeaponSlot {
    engine::Ref<engine::SceneObject> weapon;  // carries the Weapon
    bool owned = false;                 // carried by the player
};

class WeaponRack : public engine::Component {
public:
    std::vector<WeaponSlot> weaponList;
    int firstWeapon = 0;     // selected when play starts; carried from then on
    int currentWeapon = -1;  // -1 until the first selection

    // False (and nothing changes) for an entry out of range, empty or not carried.
    bool SelectWeapon(int index);
    // The entry being switched to while the gun in hand is put away, else -1; and how far down it is, 0..1.
    int switchingTo() const { return switchTo_; }
    float PutAwayShare() const;
    void NextWeapon() { Step(+1); }
    void PrevWeapon() { Step(-1); }
    Weapon* CurrentWeapon() const;
    bool IsCarried(int index) const;

    void Start() override;
    void Update() override;

private:
    void Step(int direction);
    void Take(int index);
    int switchTo_ = -1;
    float putAwayFrom_ = 0;
};

}  // namespace kit
