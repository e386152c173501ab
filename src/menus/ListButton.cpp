/*
 * Labels a level button and forwards its click to the level map.
 */
#include "menus/ListButton.h"

#include "menus/LevelSelection.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

void ListButton::SetText(const std::string& textstring) {
    // Changes only the label; a click still chooses Number, whatever the text says.
    if (engine::Text* label = butonNO.Get()) label->text = textstring;
}

void ListButton::OnClick(int /*n*/) {
    LevelSelection* map = engine::Engine::FindFirst<LevelSelection>();
    if (!map) {
        engine::Debug::LogError("No LevelSelection in the scene for level button " + std::to_string(Number) + " !");
        return;
    }
    map->PlayLevel(Number);
    engine::Debug::Log("levelno" + std::to_string(Number));
}
