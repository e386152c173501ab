// The save record as the console's `state` shows it: its fields, or null
// before the first scene has created it.
#include "platform/engine/LiveState.h"
#include "state/SaveData.h"

namespace {

using engine::LiveState;

void RegisterSaveDataView() {
    auto rec = [] { return SaveData::Instance.get(); };
    LiveState::Register(engine::LiveSection{
        "SaveData",
        20,
        [rec] { return rec() != nullptr; },
        {
            LiveState::Int("Level", [rec] { return rec()->Level; }),
            LiveState::Int("Level2", [rec] { return rec()->Level2; }),
            LiveState::Int("level3", [rec] { return rec()->level3; }),
            LiveState::Int("level4", [rec] { return rec()->level4; }),
            LiveState::Int("level5", [rec] { return rec()->level5; }),
            LiveState::Int("Coins", [rec] { return rec()->Coins; }),
            LiveState::Int("Modes", [rec] { return rec()->Modes; }),
            LiveState::Text("hashOfSaveData", [rec] { return std::optional<std::string>(rec()->hashOfSaveData); }),
            LiveState::Bool("Notified", [rec] { return rec()->Notified; }),
        }});
}

}  // namespace

// Linked in with the initialize-once step, which every scene that opens the game uses.
void RegisterSaveDataConsoleView() { RegisterSaveDataView(); }
