/*
 * Opens level buttons from a progress counter that is read every frame, so a change shows while
 * the menu is up.
 */
#include "Assets/Scripts/Menus/levelkilit.h"

#include "Assets/Scripts/Shared/NumberedNames.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"

REGISTER_BEHAVIOUR(levelkilit);

void levelkilit::reflect(engine::Fields& f) {
    // Field names count from 1 and the array from 0, hence n - 1.
    for (int n = 1; n <= kLevels; ++n) f(numberedName("seviye", n), seviye[static_cast<std::size_t>(n - 1)]);
}

void levelkilit::onCreate() {
    if (seviye[0]) seviye[0]->setInteractable(true);
}

void levelkilit::onUpdate() {
    const int counter = runtime().store().getInt("seviyeac");
    for (int n = 2; n <= kLevels; ++n) {
        engine::Button* b = seviye[static_cast<std::size_t>(n - 1)].get();
        // A counter of 5 opens buttons 2 to 4. A counter that drops later does not close a button
        // already opened.
        if (b && counter > n) b->setInteractable(true);
    }
}
