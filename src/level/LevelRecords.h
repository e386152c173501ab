#pragma once
// The records a level designer fills in on the level controller: what makes up
// each level, where characters and items start, the objectives in order, the
// time limit and the reward bands, the sounds, the game-over reasons, the
// in-game dialogs and the playable characters. Plain data: the controller only
// reads them; an unset field is 0, false, null or empty.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"

enum class RewardTypes : int { Coins = 0, Other = 1 };

// "Coins" or "Other"; nothing for a value the enumeration does not name.
std::optional<std::string_view> RewardTypeName(RewardTypes type);

struct PlayerSpawn {
    int PlayerIndex = 0;                          // position in the controller's Players
    engine::Ref<engine::GameObject> SpawnPoint;  // position and rotation the character takes
};

struct ItemSpawner {
    engine::Ref<engine::GameObject> Item;
    engine::Ref<engine::GameObject> SpawnPoint;
};

struct Objectives_Info {
    engine::Ref<engine::GameObject> FinishPoint;  // may be null: skipped
    // An empty text is a designer's omission and gets a warning; a missing one does not.
    std::optional<std::string> Instruction;
};

struct Reward_Info {
    RewardTypes RewardType = RewardTypes::Coins;
    int RewardAmount = 0;
};

// One band of remaining time, in whole percent of the limit, both ends inclusive.
struct Reward_Data {
    int MinTime = 0;
    int MaxTime = 0;
    std::vector<Reward_Info> RewardInfo;  // every band of a level lists the same rewards in the same order
};

// Level n is entry n - 1 of the controller's Levels.
struct Level_Data {
    engine::Ref<engine::GameObject> LevelObject;
    PlayerSpawn PrimaryPlayer;
    bool EnableSecondarySpawns = false;
    std::vector<PlayerSpawn> SecondaryPlayers;
    std::vector<ItemSpawner> Items;
    std::vector<Objectives_Info> Objectives;
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;  // the limit is Minutes * 60 + Seconds; also the 100 % mark of the rewards
    bool GiveReward = false;
    std::vector<Reward_Data> RewardLevels;
};

struct SFX_Objects {
    std::vector<engine::Ref<engine::GameObject>> BGMusicLoops;
    engine::AudioClip LevelCompleteSFX;
    engine::AudioClip LevelFailedSFX;
    engine::Ref<engine::GameObject> CountDown;  // shown during the last 15 s of a timed level
};

struct GameOver {
    std::string Icon;  // sprite name
    std::string Reason;
};

struct Game_Dialogues {
    engine::Ref<engine::GameObject> LevelComplete;
    engine::Ref<engine::GameObject> FinalComplete;
    engine::Ref<engine::GameObject> LevelFailed;
    engine::Ref<engine::GameObject> ReasonObject;
    engine::Ref<engine::Image> GameOverLogo;
    engine::Ref<engine::Text> GameOverText;
    engine::Ref<engine::GameObject> GameExit;
    engine::Ref<engine::GameObject> PauseMenu;
    engine::Ref<engine::GameObject> HelpScreen;
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::Slider> FillBar;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::Text> Timer_txt;
    engine::Ref<engine::Text> InstructionText;
    engine::Ref<engine::GameObject> autoshot;
    engine::Ref<engine::GameObject> notautoshot;
    // On the won and final dialogs: the coins the level's rewards paid.
    std::vector<engine::Ref<engine::Text>> RewardCoinsTexts;
};

struct Player_Attributes {
    engine::Ref<engine::GameObject> PlayerObject;
    engine::Ref<engine::CanvasGroup> PlayerControls;  // visible and taking touches only for the active character
};
