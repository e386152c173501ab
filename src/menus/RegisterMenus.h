#pragma once
// Wires the menus into the game: the public operations their buttons are
// bound to (which the console's `call` reaches by the same names) and their
// part of the console's `state`.
void RegisterMenus();
