#include "combat/HEALTHCANVAS.h"

#include "platform/kit/CharacterDamage.h"

void HEALTHCANVAS::Start() { maxhealth = currenthealth = kit::CharacterDamage::hipointhalthbar; }

void HEALTHCANVAS::Update() {
    currenthealth = kit::CharacterDamage::hipointhalthbar;
    if (engine::Image* fill = healthfill.Get()) fill->SetFillAmount(kit::CharacterDamage::hipointhalthbar / kFullBar);
}
