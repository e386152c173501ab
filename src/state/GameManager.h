#pragma once
// The state of one run of the game, shared by every scene for the life of the
// process: the chosen level and character, whether the save record has been
// loaded, the tasks left in the running level and whether it is lost. It also
// forwards finished tasks and the player's loss to the level controller.
#include <optional>
#include <string>

class ILevelController;

class GameManager {
public:
    static GameManager& Instance();

    int totalAISpawned = 0;
    bool canSpawn = false;
    bool Initialized = false;
    int CurrentLevel = 1;
    int CurrentPlayer = 1;
    std::optional<std::string> GameStatus;  // "Loose" once the running level is lost; spelled as the game has it: docs/glossary.md
    int Objectives = 0;
    int SessionStatus = 0;
    bool SessionAd = false;

    static int RandomintForRetry;  // spelled as the game has it: docs/glossary.md
    static bool isretry;  // spelled as the game has it: docs/glossary.md

    void TaskComplete();
    void GameLoose(int reasonIndex);  // spelled as the game has it: docs/glossary.md
    void SwitchPlayer(int index, bool active);
    void PauseTimer();
    void ResumeTimer();
    void UpdateInventory() {}

    bool IsLost() const { return GameStatus && *GameStatus == "Loose"; }

    // Drops the instance and the class-wide values: the next access starts afresh.
    static void ResetForNewProcess();

private:
    GameManager() = default;
    // Looked up again on every call; null (with a warning naming the caller) when absent.
    static ILevelController* FindController(const char* caller);
    // True, after an info line naming the report, when the level's outcome is already decided.
    bool LateReport(const ILevelController* controller, const char* report) const;
};
