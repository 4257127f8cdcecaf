#pragma once
#include "Assets/Scripts/Menus/ShopScheme.h"

// The fighter shop of the menu's hangar panel: fighters 2 to 6. Its pick operations only move
// the marker; the pick buttons store the choice through their own bindings.
class upgradecontroll : public ShopScheme {
public:
    ENGINE_COMPONENT(upgradecontroll)
    upgradecontroll();
    void reflect(engine::Fields& f) override;
};
