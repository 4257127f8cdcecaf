/*
 * Describes one shop as constant data: items for sale, the markers for the chosen one, and the
 * pick operations. The constructor hands the table to ShopScheme, which does the work, so changing
 * the stock means editing rows here.
 */
#include "Assets/Scripts/Menus/upgradecontroll.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(upgradecontroll);

namespace {

using Item = ShopScheme::Item;
constexpr Item kItems[] = {
    {"sparrowal", 200, "hangioyuncu", 2, "sparrowbuton", "sparrowlockbuton", "btn2", "unlocktextiki", "sparrowbuypanel"},
    {"seahawkal", 350, "hangioyuncu", 3, "seahawkbuton", "seahawklockbutton", "btn3", "unlocktextuc", "seahawkbuypanel"},
    {"rocketal", 400, "hangioyuncu", 4, "rockedbuton", "rocketlockbutton", "btn4", "unlocktextdort", "rocketbuypanel"},
    {"promethusal", 500, "hangioyuncu", 5, "promethusbuton", "promethuslockbutton", "btn5", "unlocktextbes", "promethuskbuypanel"},
    {"nighthawkal", 1000, "hangioyuncu", 6, "nighthawkbuton", "nighthawklockbutton", "btn6", "unlocktextalti", "nighthawkbuypanel"},
};
// ok1 is the starting fighter's marker, and also stands for any value no shop sells.
constexpr ShopScheme::MarkerSet kMarkers[] = {{"hangioyuncu", 1, 6, "ok", true}};
// The third number is a marker's zero-based place, one below the stored code: player3sec has 2,
// which is ok3 and code 3, the seahawk. Keep this order in step with the codes in kItems.
constexpr ShopScheme::Pick kPicks[] = {
    {"player1sec", 0, 0, false}, {"player2sec", 0, 1, false}, {"player3sec", 0, 2, false},
    {"player4sec", 0, 3, false}, {"player5sec", 0, 4, false}, {"player6sec", 0, 5, false},
};
constexpr ShopScheme::Table kTable{kItems, kMarkers, kPicks, "hangarkararanpanel", true, true};

}  // namespace

upgradecontroll::upgradecontroll() : ShopScheme(kTable) {}

void upgradecontroll::reflect(engine::Fields& f) { reflectScheme(f); }
