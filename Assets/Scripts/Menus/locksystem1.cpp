/*
 * Sets up one level button at creation, using its object's name both as the store key for the lock
 * and as the level name for the star record, so renaming the object changes both.
 */
#include "Assets/Scripts/Menus/locksystem1.h"

#include <string>

#include "Assets/Scripts/Shared/LevelRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

REGISTER_BEHAVIOUR(locksystem1);

void locksystem1::onCreate() {
    engine::Button* b = gameObject().getComponent<engine::Button>();
    if (!b) return;
    const std::string& name = gameObject().name();
    b->setInteractable(name == "1" || runtime().store().getInt(name) != 0);
    engine::Label* caption = gameObject().getComponentInChildren<engine::Label>();
    // Without a label the lock state is still applied.
    if (!caption) return;
    const int stars = levelrecord::stars(runtime().store(), name);
    std::string row;
    // With 2 stars, i = 0 and 1 add filled ones and the rest are empty.
    for (int i = 0; i < levelrecord::kMaxStars; ++i) row += i < stars ? "\u2605" : "\u2606";
    caption->text = name + "\n" + row;
}
