/*
 * Runs the press, countdown and recharge of one support button on fields borrowed by reference
 * from its controller. prepare() locks the button, tick() lowers the clock, and the tick that
 * reaches zero unlocks it until call() starts over.
 */
#include "Assets/Scripts/Level/SupportAbility.h"

#include <algorithm>
#include <string>

#include "Assets/Scripts/Level/LevelTools.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

void SupportAbility::prepare() {
    if (button_) button_->setInteractable(false);
    LevelTools::show(strike_, false);
}

void SupportAbility::call(float recharge) {
    clock_ = recharge;
    if (button_) button_->setInteractable(false);
    LevelTools::show(strike_, true);
}

void SupportAbility::tick(float dt) {
    clock_ -= dt;
    LevelTools::say(countdown_, countdownText(clock_));
    if (clock_ <= 0.0f) {
        if (button_) button_->setInteractable(true);
        LevelTools::say(countdown_, "");
        LevelTools::show(strike_, false);
        // Pinned at zero, so an idle ability does not count further down.
        clock_ = 0.0f;
    }
}

std::string SupportAbility::countdownText(float clock) {
    // Clamped first: an authored clock far beyond any int would make the cast undefined.
    const float bounded = std::clamp(clock, -1e15f, 1e15f);
    // A clock of 58.5 reads "58 sn".
    return std::to_string(static_cast<long long>(bounded)) + " sn";
}
