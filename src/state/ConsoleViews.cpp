// The save record as the console's `state` shows it: its fields, or null
// before the first scene has created it.
#include "platform/engine/Inspector.h"
#include "state/SaveData.h"

namespace {

using engine::Inspector;

void RegisterSaveDataView() {
    auto rec = [] { return SaveData::Instance.get(); };
    Inspector::Register(engine::InspectSection{
        "SaveData",
        20,
        [rec] { return rec() != nullptr; },
        {
            Inspector::Int("Level", [rec] { return rec()->Level; }),
            Inspector::Int("Level2", [rec] { return rec()->Level2; }),
            Inspector::Int("level3", [rec] { return rec()->level3; }),
            Inspector::Int("level4", [rec] { return rec()->level4; }),
            Inspector::Int("level5", [rec] { return rec()->level5; }),
            Inspector::Int("Coins", [rec] { return rec()->Coins; }),
            Inspector::Int("Modes", [rec] { return rec()->Modes; }),
            Inspector::Text("hashOfSaveData", [rec] { return std::optional<std::string>(rec()->hashOfSaveData); }),
            Inspector::Bool("Notified", [rec] { return rec()->Notified; }),
        }});
}

}  // namespace

// Linked in with the initialize-once step, which every scene that opens the game uses.
void RegisterSaveDataConsoleView() { RegisterSaveDataView(); }
