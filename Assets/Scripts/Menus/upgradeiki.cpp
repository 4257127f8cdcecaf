/*
 * Supplies ShopScheme with the table for codes 2 to 4 under "hangiupgrade", with code 1 for no
 * upgrade. PlayerControl reads the same key and acts on 5 to 9, so a new code here must not reuse
 * those.
 */
#include "Assets/Scripts/Menus/upgradeiki.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

REGISTER_BEHAVIOUR(upgradeiki);

namespace {

using Item = ShopScheme::Item;
constexpr Item kItems[] = {
    {"particleal", 250, "hangiupgrade", 2, "particlebuton", "particlelockbutton", "partbombbnt", "unlck1", "particlekayanpanel"},
    {"rx2al", 300, "hangiupgrade", 3, "rx2buton", "rx2lockbutton", "uav1btn", "unlck2", "rx2kayanpanel"},
    {"rx3al", 400, "hangiupgrade", 4, "rx3buton", "rx3lockbutton", "uav2btn", "unlck3", "rx3kayanpanel"},
};
// okk1 marks "none" (code 1), and also 0 and any value no shop sells.
constexpr ShopScheme::MarkerSet kMarkers[] = {{"hangiupgrade", 1, 4, "okk", true}};
constexpr ShopScheme::Pick kPicks[] = {
    {"nonesec", 0, 0, true}, {"particlebombsec", 0, 1, true}, {"uav1sec", 0, 2, true}, {"uav2sec", 0, 3, true},
};
constexpr ShopScheme::Table kTable{kItems, kMarkers, kPicks, "upg2kararanpanel", true, false};

}  // namespace

// Starts on code 1, "none", so the value is a valid choice before anything is picked.
upgradeiki::upgradeiki() : ShopScheme(kTable) { upgradedeger = 1; }

void upgradeiki::reflect(engine::Fields& f) {
    f("nonebtn", nonebtn);
    reflectScheme(f);
}
