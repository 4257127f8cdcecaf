#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

// The pre-level hangar: shows the fighters and upgrades the player owns, marks the choice
// "Selected" and stores a new one; its three shop buttons visit the menu's shop panels and
// remember this scene for the way back.
class arahangar : public engine::Behaviour {
public:
    ENGINE_COMPONENT(arahangar)
    static constexpr int kFighters = 9;
    static constexpr int kUpgrades = 8;

    using Object = engine::Ref<engine::GameObject>;
    std::array<Object, kFighters> fighter;                      // fighter1 ... fighter9
    std::array<Object, kUpgrades> upgrade;                      // upgrade1 ... upgrade8
    std::array<engine::Ref<engine::Label>, kFighters> fightertext;  // fighter1text ...
    std::array<engine::Ref<engine::Label>, kUpgrades> upgradeText;  // upgradeText1 ...
    Object upgrade2panel, thereisnotex, gobuttonobject, secretweaponskapali;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

    // fighterKsec: fighter K (1 to 9) becomes the choice; upgradeKsec: upgrade K (1 to 8),
    // stored as code K+1.
    void fightersec(int k);
    void upgradesec(int k);
    void hangarbutontiklama();
    void upgradesbutontiklama();
    void secretbutontiklama();

private:
    void visitShop();

    engine::Ref<engine::AudioSource> ses3;
    int playerdeger = 0;
    int upgradedeger = 0;
    int hangardeger = 0;
    int upgradesdeger = 0;
    int secretweaponsdeger = 0;
    int mesaj3kontrol = 0;
    std::string sahneismi;
};
