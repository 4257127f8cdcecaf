#pragma once
#include <array>
#include <span>
#include <string_view>

#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Player/shakeScript1.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"
#include "engine/ui/Text3D.h"

// The hull of an enemy or boss: the one contact rule that counts hits against its hit points,
// removes what hit it, pays for the kill and ends the game when the fighter rams it. Each
// destruction behaviour only states how it differs, as a Rule.
class EnemyHull : public engine::Behaviour {
public:
    // Tags whose contacts are not hits.
    using TagSet = std::span<const std::string_view>;
    // The four hit-point enemies.
    static constexpr std::array<std::string_view, 21> shipIgnores{
        "Limit", "astro", "yesillazer", "yokedici", "bonus", "kalkanbonustag", "kalkan",
        "boss", "karadelik", "hizlimittag", "saglimit", "sollimit", "tavanlimittag", "surebonustag",
        "laserbonustag", "simsekbonustag", "alevbonustag", "jammertag", "rokettag", "buzbonustag", "bomber"};
    // Destroy: walls, bounds, the shield and green lasers are hits.
    static constexpr std::array<std::string_view, 14> singleIgnores{
        "Limit", "astro", "bonus", "boss", "karadelik", "kalkanbonustag", "surebonustag",
        "laserbonustag", "simsekbonustag", "alevbonustag", "jammertag", "rokettag", "buzbonustag", "bomber"};
    // Bosses: the shield, black holes and bound lines are hits.
    static constexpr std::array<std::string_view, 14> bossIgnores{
        "Limit", "astro", "yesillazer", "yokedici", "bonus", "laserbonustag", "kalkanbonustag",
        "surebonustag", "simsekbonustag", "alevbonustag", "jammertag", "rokettag", "buzbonustag", "bomber"};

    enum class Count {
        HitPoints,  // one hit point per hit; dead at 0 or less
        SingleHit,  // the first hit kills
        Boss,       // the label shows the hit points before the hit; dead only going from 1 to 0
    };
    enum class Death {
        KnockBack,  // spun and pushed back, volume off, explodes 0.3 s later with a shake
        Delayed,    // volume off, explodes 0.3 s later
        Immediate,  // explodes at once
    };
    enum class Reward { Score, Victory, Bonus };

    struct Rule {
        TagSet ignore;
        Count count;
        Death death;
        Reward reward;
        bool shakes;          // the camera shakes at the death and when the fighter rams it
        bool halvesAtLine;    // the "hizlimittag" line halves the hit points
        bool shieldStep;      // the fighter's shield blows the enemy up without points
    };
    // The rule the two knock-back ships (gemipatlama, galagagemipatlama) share.
    static const Rule knockBackShip;

    engine::Template blowFx;
    engine::Template PlayerBlow;
    engine::Template mermipatlamasiiki;
    engine::Ref<engine::Text3D> bosscantext;
    int can = 1;

    // Found on creation.
    engine::Ref<engine::GameObject> gameCtrl;
    engine::Ref<LevelControl> control;
    engine::Ref<shakeScript1> shakeolustur;
    engine::Ref<engine::Body> fizik;
    engine::Ref<engine::Trigger> col;

    void onCreate() override;
    void onTriggerEnter(engine::Trigger& other) override;

    static bool ignores(TagSet set, std::string_view tag);

protected:
    explicit EnemyHull(const Rule& rule) : rule_(rule) {}
    // The authored fields of the hit-point enemies and of the bosses, in their order.
    void reflectShip(engine::Fields& f);
    void reflectBoss(engine::Fields& f);

private:
    void hit();
    void die();
    void pay();
    void shake();
    engine::Sequence delayedExplosion();

    const Rule& rule_;
    bool dead_ = false;
};
