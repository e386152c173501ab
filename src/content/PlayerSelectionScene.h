#pragma once
namespace content {

// The gun shop: the eight shop guns of the weapon table (names, descriptions,
// pictures, range/accuracy/damage bars, prices, level requirements), the coin
// balance, buy and play, the purchase and not-enough-coins panels, the arrows
// and the gun buttons, and the loading screen.
void RegisterPlayerSelectionScene();

}  // namespace content
