#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class LevelControl;
class ShopScheme;
class coinscript;

// The buttons of the menu and of the levels: panels, pause, restart and next level, boss mode,
// the secret-weapons hangar, the reward, the wipe, quitting and the studio's pages. Every frame
// it shows the balance and holds the shop panels open that a pre-level hangar asked for.
// Each scene fills only the references it needs; an empty one is skipped.
class ButtonControl : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ButtonControl)

    using Object = engine::Ref<engine::GameObject>;
    Object infopanel, mesajpaneli, playpaneli, upgradepanel;
    engine::Ref<engine::Label> scoreText;
    Object okanimasyon, okanimasyon2, bonusPanel, upgradepanel2, pausePanel, bossdifficultyPanel, rateUspanel,
        rateuskapatılacakpanel, intropanel, kararanpanel, levelskararanpanel, secretWeaponsPanel;
    Object cikisbutonu;  // hidden where the game cannot close itself
    engine::Ref<engine::Label> secretweaponstext;
    engine::Ref<engine::Button> secretweaponsbuton, swacmabuton;
    engine::Ref<engine::Label> unlocktextsecretweapons;
    Object kapatbutonuhangar, resumebutonuhangar, kapatbutonupgrade, resumebutonupgrade, kapatbutonsecret,
        resumebutonsecret, secretWeaponsacılanPanel, secretweaponsacmakararan;
    engine::Ref<engine::Label> scoretextobje;
    Object loadingpanel, settingspanel;
    engine::Ref<coinscript> odulcoin;  // flies a coin from its own place when the reward is paid
    // The shops the two arrow hints point at: an arrow goes once its shop has nothing left to sell.
    engine::Ref<ShopScheme> okanimasyondukkan, okanimasyon2dukkan;

    static constexpr int kSecretHangarPrice = 3000;
    static constexpr int kReward = 300;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

    void startButton();
    void gamemodepanel();
    void exitButton();
    void homebutton();
    void sahnegecis(const std::string& sahne);
    void devambutonu();
    void infoaktif();
    void infopasif();
    void mesajacma();
    void upgradepanelacma();
    void velmoraurl();
    void youtubeurl();
    void playstoreurl();
    void okanimasyonsonlandır();
    void okanimasyon2sonlandır();
    void bonuspanelacma();
    void upgrade2panelaçma();
    void pauseButton();
    void pausemenuplaybuton();
    void homebutonpauseiptal();
    void restartbuton();
    void nextbutton();
    void homescoresifirla();
    void bossdifficult();
    void boss1buton();
    void boss2buton();
    void boss3buton();
    void rateuspanelac();
    void rateusaozelpanelkapatma();
    void intrologopanel();
    void introsahnesigecis();
    void secretpanelacma();
    void secretunlockbuton();
    void odulreklambuton();
    void sifirla();
    void closebutontiklama();
    void loadingbut();
    void settingsbut();

private:
    engine::Sequence gecikmelisahnegecis();
    engine::Sequence secretgecikme();
    void bossMode(int difficulty);
    void leaveFor(const std::string& name);
    void clearPanelFlags();
    void resetLevelScore();
    void openSetting(const char* key);
    // Hides each arrow hint whose shop has sold everything.
    void retireArrows();

    engine::Ref<LevelControl> controlscript;  // empty in the menu
    Object scoreerisme;
    int bonussayackontrol = 0;
    int bosscesit = 0;
    int secretWeaponsal = 0;
    int unlockbuton = 0;
    int upgradesdeger = 0;
    int hangardeger = 0;
    int secretdeger = 0;
    int bonuspanelsifirla = 0;
};
