/*
 * Aims and fires for the player from the console. Both commands share Aim, which finds the player
 * and the nearest matching target and turns the camera; shoot then goes on to the weapon in hand.
 * A failure at any stage is reported as a refusal, and a shot refused by the weapon leaves the
 * player turned to the target.
 */
#include "app/CombatCommands.h"

#include <limits>
#include <string>
#include <vector>

#include "app/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"

namespace app {

namespace {

// Turns the player to the named flesh; the refusal to print when it cannot.
const char* Aim(const std::string& name, kit::PlayerController*& player) {
    // Null is the success value here: the returned text is a reason for failure. The player comes
    // back through the reference, for the caller to use only on success.
    player = engine::Engine::FindFirst<kit::PlayerController>();
    if (!player) return "no player to aim with";
    const engine::Vec3 eye = player->CameraPosition();
    engine::SceneObject* nearest = nullptr;
    engine::Vec3 aimPoint;
    // Infinity lets the first candidate win. With targets at 9 and then 4 units, best goes to 9
    // and then 4; an equal distance later on keeps the earlier object.
    float best = std::numeric_limits<float>::infinity();
    for (engine::SceneObject* o : engine::Engine::Objects()) {
        if (!o->activeInTree() || o->destroyed() || o->name != name || o->tag != "Flesh") continue;
        const engine::Collider* c = o->GetComponent<engine::Collider>();
        // Aims at the middle of the collider when there is one, since an object's own position may
        // lie off its body, for example at its feet.
        const engine::Vec3 point = c ? c->WorldCenter() : o->GetPosition();
        const float d = engine::Vec3::Distance(eye, point);
        if (d < best) {
            best = d;
            nearest = o;
            aimPoint = point;
        }
    }
    if (!nearest) return "nothing to aim at";
    player->LookAt(aimPoint);
    return nullptr;
}

void AimCommand(Console& console, const std::vector<std::string>& args) {
    // args[0] exists because the command is registered with exactly one word.
    kit::PlayerController* player = nullptr;
    if (const char* why = Aim(args[0], player)) console.Refuse(why);
}

void ShootCommand(Console& console, const std::vector<std::string>& args) {
    kit::PlayerController* player = nullptr;
    if (const char* why = Aim(args[0], player)) return console.Refuse(why);
    // The rack is looked for in the player's object tree; a missing rack and an empty hand give
    // the same refusal.
    auto* weapons = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>();
    kit::Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    if (!weapon) return console.Refuse("no weapon in hand");
    const kit::Weapon::Refusal r = weapon->Fire();
    if (r != kit::Weapon::Refusal::None) console.Refuse(kit::Weapon::Describe(r));
}

}  // namespace

void RegisterCombatCommands() {
    using Kind = ArgShape::Kind;
    Console::AddCommand({"aim", {Kind::Exactly, 1}, "aim NAME", "turn the player to the nearest flesh named NAME", AimCommand});
    Console::AddCommand({"shoot", {Kind::Exactly, 1}, "shoot NAME", "aim at NAME and fire the weapon in hand once",
                         ShootCommand});
}

}  // namespace app
