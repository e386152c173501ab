#pragma once
// The mute button: switches all game sound off or on through the stored
// "Muted" and shows the state on its button's image.
#include <string>

#include "menus/Music.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"

class soudddss : public engine::Component {  // spelled as the game has it: docs/glossary.md
public:
    engine::Ref<Music> music;  // the first music component present when this one starts
    engine::Ref<engine::Button> musictoggleButton;
    std::string musicOnSprite;
    std::string musicOffSprite;

    void Start() override;
    // Bound to the mute button. Without a music component nothing is toggled
    // and an error line says so.
    void PasueMusic();  // spelled as the game has it: docs/glossary.md
    // The stored "Muted" applied: listener volume 0 or 1 and the matching image.
    void UpdateIcon();
};
