#pragma once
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
    void onCreate() override;

    // The stage the waves have reached, 1 to 14: the level theme brings in its drums at stage
    // 2, its arpeggio at 3 and its lead at 5.
    void stage(int reached);
    void bossCame();
    void won();
    void lost();
    // How many layers the stage brings in.
    static int layersAt(int stage);

    // The soundtrack of the scene, or null.
    static Soundtrack* of(engine::Scene& scene);

private:
    void play(const std::string& name);

    int layers_ = 1;
    bool created_ = false;
};
