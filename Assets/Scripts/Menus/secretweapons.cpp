/*
 * Describes a shop entirely as constant tables and hands them to ShopScheme, which does the work;
 * the class adds no logic of its own. Items, marker sets and picks refer to one another by store
 * key and by position, so a change to one table usually needs a matching change in the others.
 */
#include "Assets/Scripts/Menus/secretweapons.h"

#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(secretweapons);

namespace {

using Item = ShopScheme::Item;
constexpr Item kItems[] = {
    {"sfcal", 2000, "hangioyuncu", 7, "sfcrexbuton", "sfcrexlockbutton", "sfc", "unlocktext1", "sfcrexkayanpanel"},
    {"redbeeal", 3000, "hangioyuncu", 8, "redbeebuton", "redbeelockbutton", "rdbee", "unlocktext2", "redbeekayanpanel"},
    {"ragnorakal", 5000, "hangioyuncu", 9, "ragnorakbuton", "ragnoraklockbutton", "rgnrak", "unlocktext3", "ragnorakkayanpanel"},
    {"bomberal", 1500, "hangiupgrade", 6, "bomberbuton", "bomberlockbutton", "bmber", "unlocktext4", "bomberkayanpanel"},
    {"minexal", 2500, "hangiupgrade", 7, "minexbuton", "minexlockbutton", "mnx", "unlocktext5", "minexkayanpanel"},
    {"electronal", 3500, "hangiupgrade", 8, "electronbuton", "electronlockbutton", "elctron", "unlocktext6", "electronkayanpanel"},
    {"nwindal", 4000, "hangiupgrade", 9, "nwindbuton", "nwindlockbutton", "nwnd", "unlocktext7", "nwindkayanpanel"},
};
// The order matters, as picks name a set by its index. The sets cover fighters 7 to 9 and upgrades
// 5 to 9.
constexpr ShopScheme::MarkerSet kMarkers[] = {
    {"hangioyuncu", 7, 3, "hangok", false},
    {"hangiupgrade", 5, 5, "upokk", false},
};
// "updatebuton3" has set 1 and offset 2, which gives upgrade 5 + 2 = 7, the number in the
// "minexal" row.
constexpr ShopScheme::Pick kPicks[] = {
    {"gemi1buton", 0, 0, false}, {"gemi2buton", 0, 1, false}, {"gemi3buton", 0, 2, false},
    {"updatebuton1", 1, 0, true}, {"updatebuton2", 1, 1, true}, {"updatebuton3", 1, 2, true},
    {"updatebuton4", 1, 3, true}, {"updatebuton5", 1, 4, true},
};
constexpr ShopScheme::Table kTable{kItems, kMarkers, kPicks, "secretkararanpanel", false, false};

}  // namespace

secretweapons::secretweapons() : ShopScheme(kTable) {}

void secretweapons::reflect(engine::Fields& f) { reflectScheme(f); }
