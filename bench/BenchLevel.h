#pragma once
// What several benchmarks start from: a fresh process state with the game's
// content registered and a level about to be built, the way a run that came
// through the menus finds it; and console output nobody reads.
#include <memory>
#include <streambuf>

#include "app/GameSetup.h"
#include "content/GamePlayScene.h"
#include "platform/engine/ProcessState.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

namespace bench {

// The save record loaded and `level` chosen; the GamePlay scene not yet loaded.
inline void PrepareLevel(int level) {
    app::RegisterGameContent();
    engine::ProcessState::ResetAll();
    content::RegisterGamePlayScene();
    SaveData::Instance = std::make_unique<SaveData>();
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.CurrentLevel = level;
}

// A console's lines, thrown away: kept, they would cost time and count as the game's memory.
class Discard : public std::streambuf {
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace bench
