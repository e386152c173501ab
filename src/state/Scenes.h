#pragma once
// Scene names. A scene is loaded by the name of its value; "GamePlay" and
// "PlayerSelection" are also loaded by those literal names.
#include <optional>
#include <string_view>

// CutScenZombie is spelled as the game has it: docs/glossary.md
enum class Scenes { SplashScreen = 0, MainMenu = 1, LevelSelection = 2, PlayerSelection = 3, GamePlay = 4, CutScenZombie = 5 };

constexpr std::string_view SceneName(Scenes scene) {
    switch (scene) {
        case Scenes::SplashScreen: return "SplashScreen";
        case Scenes::MainMenu: return "MainMenu";
        case Scenes::LevelSelection: return "LevelSelection";
        case Scenes::PlayerSelection: return "PlayerSelection";
        case Scenes::GamePlay: return "GamePlay";
        case Scenes::CutScenZombie: return "CutScenZombie";
    }
    return "SplashScreen";
}

constexpr Scenes kAllScenes[] = {Scenes::SplashScreen,    Scenes::MainMenu, Scenes::LevelSelection,
                                 Scenes::PlayerSelection, Scenes::GamePlay, Scenes::CutScenZombie};

std::optional<Scenes> SceneFromName(std::string_view name);
