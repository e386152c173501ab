#pragma once
// Instruction panels that walk the player through a level, beside the level
// controller. Each panel is dismissed by its button; three seconds of game time
// later the next one shows. When the last one has been dismissed and its three
// seconds have passed, one finished task goes to the shared game state, which
// the level controller counts like any other: the tutorial is one of the
// level's tasks, reported once.
//
// While a panel shows the level runs in slow motion (kReadingScale), so a
// player who reads it is not overrun meanwhile; a game running at full speed
// under a panel (a resume) is slowed again the next frame, and a frozen game,
// bullet time and a level already won or lost are left as they are. A dismissal sets the time scale to 1 (ending
// the slow motion, so the wait runs at its pace) but leaves a time scale of 0
// alone: behind a pause or result dialog the game stays frozen and the next
// panel waits for it to run again.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

class GameTutorial : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> Instruction;  // panel k is entry k - 1
    engine::Ref<engine::SceneObject> MsgPanel;                   // the frame shown with every panel

    static constexpr double kNextPanelDelay = 3.0;  // game seconds
    static constexpr float kReadingScale = 0.2f;     // time scale while a panel shows

private:
    bool nextMsg = false;  // a panel is showing and may be dismissed
    int x = 0;             // 1-based number of the panel that may be dismissed next

public:
    void Start() override;
    void Update() override;
    // The dismiss button of panel `count`; any other panel's button, a second
    // press and a press during the wait do nothing.
    void ShowInstruction(int count);

    bool GetNextMsg() const { return nextMsg; }
    int GetX() const { return x; }

private:
    engine::Routine ShowNextMsg(int dismissed);
    void ShowPanel(int entry, bool visible);
};
