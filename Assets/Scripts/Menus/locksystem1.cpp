#include "Assets/Scripts/Menus/locksystem1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"

REGISTER_BEHAVIOUR(locksystem1);

void locksystem1::onCreate() {
    engine::Button* b = gameObject().getComponent<engine::Button>();
    if (!b) return;
    const std::string& name = gameObject().name();
    b->setInteractable(name == "1" || runtime().store().getInt(name) != 0);
}
