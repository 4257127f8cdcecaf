/*
 * Answers the buttons of the menu, the shop and the levels: the operations bound in reflect() show
 * or hide panels, change the store, open pages or load scenes. onUpdate() redraws the balance and
 * the shop state from the store every frame, so an operation that spends or earns need not touch
 * the labels. The store flags in kHolds hold shop panels open until clearPanelFlags() resets them.
 * Scene loads go through leaveFor(), which also ends a pause. References left empty are skipped,
 * so a scene need not fill them all.
 */
#include "Assets/Scripts/Menus/ButtonControl.h"

#include <charconv>
#include <initializer_list>
#include <limits>
#include <optional>

#include "Assets/Scripts/Shared/Balance.h"
#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Menus/ShopScheme.h"
#include "Assets/Scripts/Menus/coinscript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

REGISTER_BEHAVIOUR(ButtonControl);

namespace {

// Takes references to objects and to components such as buttons alike, and skips an empty one.
void show(const engine::RefBase& r, bool shown) {
    if (engine::GameObject* o = r.object()) o->setActive(shown);
}

// The scene name read as a decimal number; none for any other name, and none where adding one
// would overflow.
std::optional<long long> levelNumber(const std::string& name) {
    long long n = 0;
    const char* end = name.data() + name.size();
    auto [at, ec] = std::from_chars(name.data(), end, n);
    // The number must fill the whole name: "12" gives 12, while "12pre" stops at the p and "Menu"
    // fails at once.
    if (ec != std::errc() || at != end || n == std::numeric_limits<long long>::max()) return std::nullopt;
    return n;
}

// Each shop panel, the store flag that holds it open, and its close and resume buttons.
struct PanelHold {
    const char* flag;
    // Pointers to members, so one constant table serves any ButtonControl; onUpdate() applies them
    // to itself with this->*.
    ButtonControl::Object ButtonControl::*panel;
    ButtonControl::Object ButtonControl::*close;
    ButtonControl::Object ButtonControl::*resume;
};
// The names do not line up: "upgradeacma" holds upgradepanel2, while "hangaracma" holds
// upgradepanel. Check the pairs before changing a row.
constexpr PanelHold kHolds[] = {
    {"upgradeacma", &ButtonControl::upgradepanel2, &ButtonControl::kapatbutonupgrade, &ButtonControl::resumebutonupgrade},
    {"hangaracma", &ButtonControl::upgradepanel, &ButtonControl::kapatbutonuhangar, &ButtonControl::resumebutonuhangar},
    {"secretacma", &ButtonControl::secretWeaponsPanel, &ButtonControl::kapatbutonsecret, &ButtonControl::resumebutonsecret},
};

// Keys into the settings; openSetting() looks up the address when the button is pressed.
constexpr const char* kWebPage = "studioWebPage";
constexpr const char* kVideoChannel = "studioVideoChannel";
constexpr const char* kStorePage = "studioStorePage";

}  // namespace

void ButtonControl::reflect(engine::Fields& f) {
    f("infopanel", infopanel);
    f("mesajpaneli", mesajpaneli);
    f("playpaneli", playpaneli);
    f("upgradepanel", upgradepanel);
    f("scoreText", scoreText);
    f("okanimasyon", okanimasyon);
    f("okanimasyon2", okanimasyon2);
    f("okanimasyondukkan", okanimasyondukkan);
    f("okanimasyon2dukkan", okanimasyon2dukkan);
    f("bonusPanel", bonusPanel);
    f("upgradepanel2", upgradepanel2);
    f("pausePanel", pausePanel);
    f("bossdifficultyPanel", bossdifficultyPanel);
    f("rateUspanel", rateUspanel);
    f("rateuskapatılacakpanel", rateuskapatılacakpanel);
    f("intropanel", intropanel);
    f("cikisbutonu", cikisbutonu);
    f("kararanpanel", kararanpanel);
    f("levelskararanpanel", levelskararanpanel);
    f("secretWeaponsPanel", secretWeaponsPanel);
    f("secretweaponstext", secretweaponstext);
    f("secretweaponsbuton", secretweaponsbuton);
    f("swacmabuton", swacmabuton);
    f("unlocktextsecretweapons", unlocktextsecretweapons);
    f("kapatbutonuhangar", kapatbutonuhangar);
    f("resumebutonuhangar", resumebutonuhangar);
    f("kapatbutonupgrade", kapatbutonupgrade);
    f("resumebutonupgrade", resumebutonupgrade);
    f("kapatbutonsecret", kapatbutonsecret);
    f("resumebutonsecret", resumebutonsecret);
    f("secretWeaponsacılanPanel", secretWeaponsacılanPanel);
    f("secretweaponsacmakararan", secretweaponsacmakararan);
    f("scoretextobje", scoretextobje);
    f("loadingpanel", loadingpanel);
    f("settingspanel", settingspanel);
    f("odulcoin", odulcoin);

    f.op("startButton", &ButtonControl::startButton);
    f.op("gamemodepanel", &ButtonControl::gamemodepanel);
    f.op("exitButton", &ButtonControl::exitButton);
    f.op("homebutton", &ButtonControl::homebutton);
    f.op("sahnegecis", &ButtonControl::sahnegecis);
    f.op("devambutonu", &ButtonControl::devambutonu);
    f.op("infoaktif", &ButtonControl::infoaktif);
    f.op("infopasif", &ButtonControl::infopasif);
    f.op("mesajacma", &ButtonControl::mesajacma);
    f.op("upgradepanelacma", &ButtonControl::upgradepanelacma);
    f.op("velmoraurl", &ButtonControl::velmoraurl);
    f.op("youtubeurl", &ButtonControl::youtubeurl);
    f.op("playstoreurl", &ButtonControl::playstoreurl);
    f.op("okanimasyonsonlandır", &ButtonControl::okanimasyonsonlandır);
    f.op("okanimasyon2sonlandır", &ButtonControl::okanimasyon2sonlandır);
    f.op("bonuspanelacma", &ButtonControl::bonuspanelacma);
    f.op("upgrade2panelaçma", &ButtonControl::upgrade2panelaçma);
    f.op("pauseButton", &ButtonControl::pauseButton);
    f.op("pausemenuplaybuton", &ButtonControl::pausemenuplaybuton);
    f.op("homebutonpauseiptal", &ButtonControl::homebutonpauseiptal);
    f.op("restartbuton", &ButtonControl::restartbuton);
    f.op("nextbutton", &ButtonControl::nextbutton);
    f.op("homescoresifirla", &ButtonControl::homescoresifirla);
    f.op("bossdifficult", &ButtonControl::bossdifficult);
    f.op("boss1buton", &ButtonControl::boss1buton);
    f.op("boss2buton", &ButtonControl::boss2buton);
    f.op("boss3buton", &ButtonControl::boss3buton);
    f.op("rateuspanelac", &ButtonControl::rateuspanelac);
    f.op("rateusaozelpanelkapatma", &ButtonControl::rateusaozelpanelkapatma);
    f.op("intrologopanel", &ButtonControl::intrologopanel);
    f.op("introsahnesigecis", &ButtonControl::introsahnesigecis);
    f.op("secretpanelacma", &ButtonControl::secretpanelacma);
    f.op("secretunlockbuton", &ButtonControl::secretunlockbuton);
    f.op("odulreklambuton", &ButtonControl::odulreklambuton);
    f.op("sifirla", &ButtonControl::sifirla);
    f.op("closebutontiklama", &ButtonControl::closebutontiklama);
    f.op("loadingbut", &ButtonControl::loadingbut);
    f.op("settingsbut", &ButtonControl::settingsbut);
}

void ButtonControl::onCreate() {
    // Null in a scene without a level, so onUpdate() and resetLevelScore() test it before use.
    controlscript = LevelControl::findController(scene());
    scoreerisme = scene().findWithTag("GameControl");
    // These start closed however the scene was authored. A shop panel whose store flag is 1 is
    // opened again by the first onUpdate().
    for (const engine::RefBase* r : std::initializer_list<const engine::RefBase*>{
             &swacmabuton, &secretWeaponsacılanPanel, &secretweaponsacmakararan, &rateUspanel, &intropanel, &kararanpanel,
             &levelskararanpanel, &secretWeaponsPanel, &loadingpanel, &settingspanel})
        show(*r, false);
    const int b = balance::read(runtime().store());
    // This class switches the two arrows on only here, so a balance that reaches 1000 later shows
    // okanimasyon when the scene is next created. At 700, only okanimasyon2 comes on.
    if (b >= 1000) show(okanimasyon, true);
    if (b >= 500) show(okanimasyon2, true);
    // Comes after the balance tests, so that a shop with everything owned hides its arrow even for
    // a rich player.
    retireArrows();
    show(bonusPanel, false);
    show(pausePanel, false);
    // exitButton() tests the same flag, so a press that still arrives does nothing.
    if (!runtime().canQuit) show(cikisbutonu, false);
}

void ButtonControl::onUpdate() {
    // A level left in the background stops as if its pause button were pressed.
    if (controlscript && pausePanel && runtime().input().focusLost()) pauseButton();
    const engine::ProgressStore& store = runtime().store();
    const int b = balance::read(store);
    if (scoretextobje) scoretextobje->text = std::to_string(b);
    if (unlocktextsecretweapons) unlocktextsecretweapons->text = balance::progressText(b, kSecretHangarPrice);
    // Read from the store every frame, so a purchase shows on the next update as well as after a
    // reload.
    if (store.getInt("secretweaponshangar") == 1) {
        show(secretweaponsbuton, false);
        show(swacmabuton, true);
        if (swacmabuton) swacmabuton->setInteractable(true);
        show(secretweaponstext, true);
        show(unlocktextsecretweapons, false);
    }
    if (scoreText) scoreText->text = " " + std::to_string(b);
    retireArrows();
    // Set every frame, so points spent elsewhere lock the button again once the balance falls
    // below the price.
    if (secretweaponsbuton) secretweaponsbuton->setInteractable(b >= kSecretHangarPrice);
    // Has to follow the progress text written above, which would otherwise fill the label again.
    if (b >= kSecretHangarPrice && unlocktextsecretweapons) unlocktextsecretweapons->text.clear();
    // This loop only opens. Clearing a flag does not close its panel, which is why homebutton()
    // hides the panels itself.
    for (const PanelHold& h : kHolds) {
        if (store.getInt(h.flag) != 1) continue;
        show(this->*h.panel, true);
        show(kararanpanel, true);
    }
    // Each panel shows one of two buttons: resume while its flag is 1, close otherwise.
    for (const PanelHold& h : kHolds) {
        const bool held = store.getInt(h.flag) == 1;
        show(this->*h.close, !held);
        show(this->*h.resume, held);
    }
}

void ButtonControl::startButton() { show(kararanpanel, true); }

void ButtonControl::gamemodepanel() {
    show(playpaneli, true);
    show(kararanpanel, true);
}

void ButtonControl::exitButton() {
    if (!runtime().canQuit) return;
    // Raised before the callback is tried, so the request stands even where no quit callback is
    // set.
    runtime().quitRequested = true;
    if (runtime().quit) runtime().quit();
}

void ButtonControl::homebutton() {
    // Without this the next onUpdate() would open the held shop panels again.
    clearPanelFlags();
    for (const engine::RefBase* r : std::initializer_list<const engine::RefBase*>{
             &playpaneli, &upgradepanel, &upgradepanel2, &bossdifficultyPanel, &kararanpanel, &secretWeaponsPanel,
             &infopanel, &settingspanel})
        show(*r, false);
}

void ButtonControl::sahnegecis(const std::string& sahne) {
    // leaveFor() reports no result, so the two resets below happen even when the name loads
    // nothing.
    leaveFor(sahne);
    bonuspanelsifirla = 0;
    runtime().store().setInt("mesaj3", 0);
}

void ButtonControl::devambutonu() {
    // Loads the running scene again but leaves the stored score alone, unlike restartbuton().
    leaveFor(runtime().scenes().currentName());
    bonuspanelsifirla = 0;
    runtime().store().setInt("mesaj3", 0);
}

void ButtonControl::infoaktif() {
    show(infopanel, true);
    show(kararanpanel, true);
}

void ButtonControl::infopasif() { show(infopanel, false); }
void ButtonControl::mesajacma() { show(mesajpaneli, true); }

void ButtonControl::upgradepanelacma() {
    show(upgradepanel, true);
    show(kararanpanel, true);
}

void ButtonControl::velmoraurl() { openSetting(kWebPage); }
void ButtonControl::youtubeurl() { openSetting(kVideoChannel); }
void ButtonControl::playstoreurl() { openSetting(kStorePage); }

void ButtonControl::retireArrows() {
    // Only ever hides an arrow. An empty shop reference leaves its arrow as the balance set it.
    if (okanimasyondukkan && okanimasyondukkan->allOwned()) show(okanimasyon, false);
    if (okanimasyon2dukkan && okanimasyon2dukkan->allOwned()) show(okanimasyon2, false);
}

void ButtonControl::okanimasyonsonlandır() { show(okanimasyon, false); }
void ButtonControl::okanimasyon2sonlandır() { show(okanimasyon2, false); }
void ButtonControl::bonuspanelacma() { show(bonusPanel, true); }

void ButtonControl::upgrade2panelaçma() {
    show(upgradepanel2, true);
    show(kararanpanel, true);
}

// onUpdate() may call this while the game is already paused; each step sets a fixed state, so
// repeats change nothing.
void ButtonControl::pauseButton() {
    show(levelskararanpanel, true);
    show(pausePanel, true);
    runtime().time.timeScale = 0.0f;
}

void ButtonControl::pausemenuplaybuton() {
    show(levelskararanpanel, false);
    show(pausePanel, false);
    runtime().time.timeScale = 1.0f;
}

// Releases the pause alone: no panel is hidden and no scene is loaded.
void ButtonControl::homebutonpauseiptal() { runtime().time.timeScale = 1.0f; }

void ButtonControl::restartbuton() {
    // Clears the stored score too, because the reloaded level's readProgress() would otherwise
    // bring the old one back.
    resetLevelScore();
    leaveFor(runtime().scenes().currentName());
    bonussayackontrol = 0;
    runtime().store().setInt("bonussayisi", bonussayackontrol);
}

void ButtonControl::nextbutton() {
    const std::optional<long long> n = levelNumber(runtime().scenes().currentName());
    // A scene whose name is no number, such as "Menu", leaves the score and the bonus count as
    // they were.
    if (!n) return;
    // Level "4" leads to "5pre", the scene that goes before level 5.
    leaveFor(std::to_string(*n + 1) + "pre");
    bonussayackontrol = 0;
    resetLevelScore();
    runtime().store().setInt("bonussayisi", bonussayackontrol);
}

void ButtonControl::homescoresifirla() {
    // Drops the score on the way home, where LevelControl::leaveOnEscape() keeps it.
    resetLevelScore();
    bonussayackontrol = 0;
    runtime().store().setInt("bonussayisi", bonussayackontrol);
    leaveFor("Menu");
}

void ButtonControl::bossdifficult() { show(bossdifficultyPanel, true); }
void ButtonControl::boss1buton() { bossMode(1); }
void ButtonControl::boss2buton() { bossMode(2); }
void ButtonControl::boss3buton() { bossMode(3); }
void ButtonControl::rateuspanelac() { show(rateUspanel, true); }
void ButtonControl::rateusaozelpanelkapatma() { show(rateuskapatılacakpanel, false); }
void ButtonControl::intrologopanel() { show(intropanel, true); }
void ButtonControl::introsahnesigecis() { start(gecikmelisahnegecis()); }

void ButtonControl::secretpanelacma() {
    show(secretWeaponsPanel, true);
    show(kararanpanel, true);
}

void ButtonControl::secretunlockbuton() {
    show(secretweaponsbuton, false);
    secretWeaponsal = 1;
    engine::ProgressStore& store = runtime().store();
    // The lasting record of the purchase: onUpdate() reads it to swap the buy button for
    // swacmabuton.
    store.setInt("secretweaponshangar", 1);
    // No balance test: the buy button is usable only from 3000 points on.
    unlockbuton = balance::change(store, -kSecretHangarPrice);
    show(secretWeaponsacılanPanel, true);
    show(secretweaponsacmakararan, true);
    // Closes the two overlays shown above after 2.5 s, without a press.
    start(secretgecikme());
}

void ButtonControl::odulreklambuton() {
    runtime().log.write("metod çalıştı");
    // Paid before the coin animation starts, so a scene without odulcoin still pays the reward.
    unlockbuton = balance::change(runtime().store(), kReward);
    if (odulcoin) odulcoin->startcoinmove(odulcoin->worldUnder(odulcoin->gameObject()));
}

// Empties the whole store: the balance, the hangar purchase, the score and the panel flags go
// together.
void ButtonControl::sifirla() { runtime().store().deleteAll(); }

void ButtonControl::closebutontiklama() {
    // The store is shared between scenes, so a flag left at 1 would open its panel again wherever
    // a ButtonControl holds that panel.
    clearPanelFlags();
    // The scene to return to is read from the store; if that name loads nothing, the player stays
    // here with the flags already cleared.
    leaveFor(runtime().store().getString("sahnehafiza"));
}

void ButtonControl::loadingbut() { show(loadingpanel, true); }

void ButtonControl::settingsbut() {
    show(settingspanel, true);
    show(kararanpanel, true);
}

engine::Sequence ButtonControl::gecikmelisahnegecis() {
    co_await wait(3.2f);
    // Goes straight to the level, without the "pre" scene that nextbutton() passes through.
    leaveFor("1");
}

engine::Sequence ButtonControl::secretgecikme() {
    co_await wait(2.5f);
    show(secretWeaponsacılanPanel, false);
    show(secretweaponsacmakararan, false);
}

void ButtonControl::bossMode(int difficulty) {
    bosscesit = difficulty;
    // Stored before the load, because bosslevel::onCreate() reads it in the scene that opens.
    runtime().store().setInt("bosslevel", difficulty);
    leaveFor("9999");
}

void ButtonControl::leaveFor(const std::string& name) {
    // The time scale outlives scenes: a pause left behind would freeze the next one. A name
    // that loads nothing keeps the pause and its panel.
    if (runtime().scenes().load(name)) runtime().time.timeScale = 1.0f;
}

void ButtonControl::clearPanelFlags() {
    // The fields and their store entries are reset together; onUpdate() looks only at the store.
    upgradesdeger = hangardeger = secretdeger = 0;
    engine::ProgressStore& store = runtime().store();
    store.setInt("upgradeacma", upgradesdeger);
    store.setInt("hangaracma", hangardeger);
    store.setInt("secretacma", secretdeger);
}

void ButtonControl::resetLevelScore() {
    // Both copies have to go: a running controller that kept its total would write it back to
    // "inscore" at the next payScore().
    if (controlscript) controlscript->score = 0;
    runtime().store().setInt("inscore", 0);
}

void ButtonControl::openSetting(const char* key) {
    const std::string url = runtime().settings().get(key);
    // With an empty setting, or on a platform that gives no openUrl callback, the press does
    // nothing.
    if (!url.empty() && runtime().openUrl) runtime().openUrl(url);
}
