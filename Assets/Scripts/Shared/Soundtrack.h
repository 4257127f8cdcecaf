#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

// The music of a scene, on the object named "Music": on creation it asks for its track, and a
// track already playing goes on (from the menu into a hangar, from a level through the warp).
// A scene without one leaves the music as it is. A level's controller tells it how far the
// waves have come and how the level ends.
class Soundtrack : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Soundtrack)

    std::string track = "menu";
    int seed = 1;

    void reflect(engine::Fields& f) override;
    // A track the soundtrack does not have would play silence: refused with the scene instead.
    std::optional<std::string> contentError() const override;
    void onCreate() override;

    // Where a level starts (the stage it opens on at a score of 0, 1 to 14, and the score that
    // calls its boss), and each stage and score it reaches. Every level starts on the theme's
    // base and brings in its drums, arpeggio and lead with each stage it passes, or with each
    // quarter of its way to the boss when that comes sooner, so the whole theme plays before
    // any boss.
    void opens(int stage, int bossAt);
    void reached(int stage, int score);
    void bossCame();
    void won();
    void lost();

    // The soundtrack of the scene, or null.
    static Soundtrack* of(engine::Scene& scene);

private:
    void play(const std::string& name);

    int openingStage_ = 1;
    int bossAt_ = 0;
    int layers_ = 1;
    bool created_ = false;
};
