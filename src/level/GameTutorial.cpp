#include "level/GameTutorial.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "state/GameManager.h"

void GameTutorial::ShowPanel(int entry, bool visible) {
    if (entry >= 0 && entry < static_cast<int>(Instruction.size()))
        engine::SetActive(Instruction[static_cast<size_t>(entry)], visible);
}

void GameTutorial::Start() {
    if (Instruction.empty()) {
        // Nothing to show means nothing to finish: no task is reported for it.
        engine::Debug::LogError("GameTutorial has no Instruction panels in the inspector !");
        return;
    }
    engine::SetActive(MsgPanel, true);
    ShowPanel(0, true);
    nextMsg = true;
    x = x + 1;
}

void GameTutorial::Update() {
    // Only while the level is still to be played: a won or lost level's result runs at its own pace.
    const GameManager& game = GameManager::Instance();
    const bool playing = game.Objectives > 0 && !game.IsLost();
    if (nextMsg && playing && engine::Time::timeScale() == 1.0f) engine::Time::SetTimeScale(kReadingScale);
    else if (!playing && engine::Time::timeScale() == kReadingScale) engine::Time::SetTimeScale(1);
}

void GameTutorial::ShowInstruction(int count) {
    if (!nextMsg || x != count) return;
    x = count + 1;
    if (engine::Time::timeScale() != 0) engine::Time::SetTimeScale(1);
    engine::SetActive(MsgPanel, false);
    ShowPanel(count - 1, false);
    nextMsg = false;
    StartRoutine(ShowNextMsg(count));
}

engine::Routine GameTutorial::ShowNextMsg(int dismissed) {
    co_await engine::WaitForSeconds(kNextPanelDelay);
    if (dismissed == static_cast<int>(Instruction.size())) {
        GameManager::Instance().TaskComplete();
        co_return;
    }
    engine::SetActive(MsgPanel, true);
    ShowPanel(dismissed, true);
    nextMsg = true;
}
