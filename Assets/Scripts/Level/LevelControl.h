#pragma once
#include "engine/core/Behaviour.h"

// What enemies, bosses, the fighter and the buttons report to and read: the controller on the
// object tagged "GameControl", a campaign level's GameControl or boss mode's bossmodegamecontrol.
// Both keep these fields under these names; callers find it with findController().
class LevelControl : public engine::Behaviour {
public:
    static constexpr const char* kType = "LevelControl";

    int score = 0;                   // the level score
    bool zaferkontrol = false;       // the level is won
    float artillerysuresi = 59.0f;   // seconds until the artillery button recharges

    virtual void ScoreUp(int v) = 0;
    virtual void GameOver() = 0;
    virtual void zafer() = 0;

    // The controller of the running scene, or null: the object tagged "GameControl".
    static LevelControl* findController(engine::Scene& scene);

protected:
    // The escape key leaves for the menu, keeping the score. The time scale outlives scenes,
    // so a pause is undone here or the menu would stand still.
    void leaveOnEscape();
};
