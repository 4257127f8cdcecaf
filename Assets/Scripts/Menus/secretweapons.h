#pragma once
#include "Assets/Scripts/Menus/ShopScheme.h"

// The secret-weapons shop: fighters 7 to 9 and the upgrades 6 to 9; the blue gun launcher
// (upgrade 5) comes with the secret-weapons hangar and is only picked here. The balance never
// touches its pick buttons; its fighter picks move the marker only, its upgrade picks store.
class secretweapons : public ShopScheme {
public:
    ENGINE_COMPONENT(secretweapons)
    secretweapons();
    void reflect(engine::Fields& f) override;
};
