#pragma once
#include "Assets/Scripts/Enemies/Drifter.h"

// The rocks' drifter: a wide base push down the screen, and an extra scatter after bumping
// into another enemy.
class AsteroidMove : public Drifter {
public:
    ENGINE_COMPONENT(AsteroidMove)
    AsteroidMove();

    bool rastgelegit = false;   // the last trigger entry was with an "astro" object
    engine::Ref<engine::Body> fizik;

    void onCreate() override;

protected:
    engine::Body* pushedBody() override { return fizik.get(); }
    void extraPush(engine::Body* body) override;
    void touched(const std::string& tag) override { rastgelegit = tag == "astro"; }
};
