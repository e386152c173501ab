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
#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"

enum class RewardTypes : int { Coins = 0, Other = 1 };

// "Coins" or "Other"; nothing for a value the enumeration does not name.
std::optional<std::string_view> RewardTypeName(RewardTypes type);

struct PlayerSpawn {
    int PlayerIndex = 0;                          // position in the controller's Players
    engine::Ref<engine::SceneObject> SpawnPoint;  // position and rotation the character takes
};

struct ItemSpawner {
    engine::Ref<engine::SceneObject> Item;
    engine::Ref<engine::SceneObject> SpawnPoint;
};

struct Objectives_Info {
    engine::Ref<engine::SceneObject> FinishPoint;  // may be null: skipped
    // An empty text is a designer's omission and gets a warning; a missing one does not.
    std::optional<std::string> Instruction;
    std::string InstructionKey = {};  // where other languages hold it (platform/text/Texts.h); none: shown as it is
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
    engine::Ref<engine::SceneObject> LevelObject;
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
    std::vector<engine::Ref<engine::SceneObject>> BGMusicLoops;
    engine::AudioClip LevelCompleteSFX;
    engine::AudioClip LevelFailedSFX;
    engine::Ref<engine::SceneObject> CountDown;  // shown during the last 15 s of a timed level
};

struct GameOver {
    std::string Icon;  // sprite name
    std::string Reason;
    std::string ReasonKey = {};  // where other languages hold it; none: shown as it is
};

struct Game_Dialogues {
    engine::Ref<engine::SceneObject> LevelComplete;
    engine::Ref<engine::SceneObject> FinalComplete;
    engine::Ref<engine::SceneObject> LevelFailed;
    engine::Ref<engine::SceneObject> ReasonObject;
    engine::Ref<engine::Image> GameOverLogo;
    engine::Ref<engine::Text> GameOverText;
    engine::Ref<engine::SceneObject> GameExit;
    engine::Ref<engine::SceneObject> PauseMenu;
    engine::Ref<engine::SceneObject> HelpScreen;
    engine::Ref<engine::SceneObject> LoadingScreen;
    engine::Ref<engine::Slider> FillBar;
    engine::Ref<engine::SceneObject> Timer;
    engine::Ref<engine::Text> Timer_txt;
    engine::Ref<engine::Text> InstructionText;
    engine::Ref<engine::SceneObject> autoshot;
    engine::Ref<engine::SceneObject> notautoshot;
    // On the won and final dialogs: the coins the level's rewards paid.
    std::vector<engine::Ref<engine::Text>> RewardCoinsTexts;
};

struct Player_Attributes {
    engine::Ref<engine::SceneObject> PlayerObject;
    engine::Ref<engine::CanvasGroup> PlayerControls;  // visible and taking touches only for the active character
};
