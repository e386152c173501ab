#pragma once
// What the shared game state forwards to the level controller of the GamePlay
// scene (the component on the object tagged "GameController"). The controller
// implements it; GameManager never holds a reference to it.
class ILevelController {
public:
    virtual ~ILevelController() = default;
    virtual void OnLevelCheck(int reasonIndex) = 0;
    virtual void SwitchPlayer(int playerIndex, bool isActive) = 0;
    virtual void SetTimerPaused(bool paused) = 0;
    // True once the running level is won or lost. A level has one outcome:
    // whatever is reported after it (a task, a loss) changes nothing.
    virtual bool OutcomeDecided() const = 0;
};
