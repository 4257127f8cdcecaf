#pragma once
#include "Assets/Scripts/Menus/ShopScheme.h"

namespace engine {
class Button;
}

// The upgrade shop of the menu's upgrade panel: the particle bomb and the two drones, or none.
// Unlike the fighter shop, its pick operations store the choice themselves.
class upgradeiki : public ShopScheme {
public:
    ENGINE_COMPONENT(upgradeiki)
    upgradeiki();
    void reflect(engine::Fields& f) override;

    engine::Ref<engine::Button> nonebtn;  // always available; the shop never changes it
};
