/*
 * Shows what the player owns and keeps the stored choice and the "Selected" labels in step.
 * onCreate hides the entries and marks the stored choice, onUpdate reveals entries as their
 * purchase flags read 1, and the select operations move the mark and store the new code. The shop
 * buttons leave a request in the store and load the menu through visitShop.
 */
#include "Assets/Scripts/Menus/arahangar.h"

#include "Assets/Scripts/Shared/NumberedNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Label.h"

REGISTER_BEHAVIOUR(arahangar);

namespace {

// The purchase flag that shows each entry; fighter 1 needs none. Upgrade K is stored as K+1.
constexpr const char* kFighterFlags[arahangar::kFighters] = {
    nullptr, "sparrowal", "seahawkal", "rocketal", "promethusal", "nighthawkal", "sfcal", "redbeeal", "ragnorakal"};
// Index i is upgrade i+1, so the order here must match the upgrade fields.
constexpr const char* kUpgradeFlags[arahangar::kUpgrades] = {
    "particleal", "rx2al", "rx3al", "secretweaponshangar", "bomberal", "minexal", "electronal", "nwindal"};

void show(const engine::RefBase& r, bool shown) {
    if (engine::GameObject* o = r.object()) o->setActive(shown);
}

// "Selected" on label `chosen` (0-based; -1 for none), every other label emptied.
template <std::size_t N>
void mark(std::array<engine::Ref<engine::Label>, N>& labels, int chosen) {
    // Visiting the whole list clears the previous mark, so at most one label reads "Selected".
    for (std::size_t i = 0; i < N; ++i)
        if (labels[i]) labels[i]->text = static_cast<int>(i) == chosen ? "Selected" : "";
}

}  // namespace

void arahangar::reflect(engine::Fields& f) {
    // Content names count from 1 and the arrays from 0, hence k - 1.
    for (int k = 1; k <= kFighters; ++k) f(numberedName("fighter", k), fighter[static_cast<std::size_t>(k - 1)]);
    for (int k = 1; k <= kUpgrades; ++k) f(numberedName("upgrade", k), upgrade[static_cast<std::size_t>(k - 1)]);
    for (int k = 1; k <= kFighters; ++k) f(numberedName("fighter", k, "text"), fightertext[static_cast<std::size_t>(k - 1)]);
    for (int k = 1; k <= kUpgrades; ++k) f(numberedName("upgradeText", k), upgradeText[static_cast<std::size_t>(k - 1)]);
    f("upgrade2panel", upgrade2panel);
    f("thereisnotex", thereisnotex);
    f("gobuttonobject", gobuttonobject);
    f("secretweaponskapali", secretweaponskapali);
    for (int k = 1; k <= kFighters; ++k) numberedOp(f, numberedName("fighter", k, "sec"), &arahangar::fightersec, k);
    for (int k = 1; k <= kUpgrades; ++k) numberedOp(f, numberedName("upgrade", k, "sec"), &arahangar::upgradesec, k);
    f.op("hangarbutontiklama", &arahangar::hangarbutontiklama);
    f.op("upgradesbutontiklama", &arahangar::upgradesbutontiklama);
    f.op("secretbutontiklama", &arahangar::secretbutontiklama);
}

void arahangar::onCreate() {
    ses3 = gameObject().getComponent<engine::AudioSource>();
    // Starts at index 1: fighter 1 has no purchase flag, so nothing in onUpdate would show it
    // again once hidden.
    for (std::size_t i = 1; i < fighter.size(); ++i) show(fighter[i], false);
    mark(fightertext, -1);
    for (Object& o : upgrade) show(o, false);
    mark(upgradeText, -1);

    const engine::ProgressStore& store = runtime().store();
    const int h = store.getInt("hangioyuncu");
    // A stored value outside 1 to 9 leaves every fighter unmarked.
    if (h >= 1 && h <= kFighters) mark(fightertext, h - 1);

    const int u = store.getInt("hangiupgrade");
    // Upgrades 1 to 8 are stored as 2 to 9: a stored 5 is upgrade 4, whose label has index 3, that
    // is u - 2.
    const bool upgradeChosen = u >= 2 && u <= kUpgrades + 1;
    // The notice appears only when no upgrade is chosen and the secret-weapons panel has not been
    // asked for; its three objects switch together.
    const bool notice = !upgradeChosen && store.getInt("secretacma") != 1;
    if (notice) {
        runtime().log.write("else");
    } else {
        runtime().log.write("if döngüsüne girildi", u);
    }
    show(thereisnotex, notice);
    show(gobuttonobject, notice);
    show(upgrade2panel, notice);
    if (upgradeChosen) mark(upgradeText, u - 2);
}

void arahangar::onUpdate() {
    const engine::ProgressStore& store = runtime().store();
    // Entries only ever appear: an item once bought stays owned.
    for (std::size_t i = 1; i < fighter.size(); ++i)
        if (store.getInt(kFighterFlags[i]) == 1) show(fighter[i], true);
    for (std::size_t i = 0; i < upgrade.size(); ++i)
        if (store.getInt(kUpgradeFlags[i]) == 1) show(upgrade[i], true);
    // Unlike the entries, this object follows its flag both ways, on and off.
    show(secretweaponskapali, store.getInt("secretweaponshangar") == 1);
}

void arahangar::fightersec(int k) {
    // Rejected before k - 1 is used as a label index or k is stored.
    if (k < 1 || k > kFighters) return;
    mark(fightertext, k - 1);
    playerdeger = k;
    runtime().store().setInt("hangioyuncu", k);
    if (ses3) ses3->play();
}

void arahangar::upgradesec(int k) {
    if (k < 1 || k > kUpgrades) return;
    if (k == 1) runtime().log.write("koda girildi");
    mark(upgradeText, k - 1);
    // The code is one above the upgrade's number, which onCreate undoes: upgrade 1 marks label 0
    // and stores 2.
    upgradedeger = k + 1;
    runtime().store().setInt("hangiupgrade", upgradedeger);
    if (ses3) ses3->play();
}

void arahangar::hangarbutontiklama() {
    hangardeger = 1;
    // The store carries the request across the scene change, so it is written before visitShop
    // starts the load.
    runtime().store().setInt("hangaracma", 1);
    visitShop();
}

void arahangar::upgradesbutontiklama() {
    upgradesdeger = 1;
    runtime().store().setInt("upgradeacma", 1);
    visitShop();
}

void arahangar::secretbutontiklama() {
    secretweaponsdeger = 1;
    // onCreate reads this flag too: while it stays 1, the hangar opens without the notice.
    runtime().store().setInt("secretacma", 1);
    visitShop();
}

// Shared end of the three shop buttons. All store writes come before the load, so the menu finds
// them in place.
void arahangar::visitShop() {
    mesaj3kontrol = 1;
    engine::ProgressStore& store = runtime().store();
    store.setInt("mesaj3", 1);
    // The menu's resume button comes back to the scene named here.
    sahneismi = scene().name();
    store.setString("sahnehafiza", sahneismi);
    runtime().scenes().load("Menu");
}
