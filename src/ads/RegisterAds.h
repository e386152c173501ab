#pragma once
// The ad layer's wiring: the operations of Mediation, Ostrel_AdsManager and
// OfferWall by name, and the buttons of the SDK's own panels.
void RegisterAds();
