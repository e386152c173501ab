/*
 * Copies the kit's class-wide zombie hit points every frame and shows them as a fraction: 50 / 200
 * fills 0.25.
 */
#include "combat/HEALTHCANVAS.h"

#include "platform/kit/NpcHealth.h"

void HEALTHCANVAS::Start() { maxhealth = currenthealth = kit::NpcHealth::hipointhalthbar; }

void HEALTHCANVAS::Update() {
    currenthealth = kit::NpcHealth::hipointhalthbar;
    if (engine::Image* fill = healthfill.Get()) fill->SetFillAmount(kit::NpcHealth::hipointhalthbar / kFullBar);
}
