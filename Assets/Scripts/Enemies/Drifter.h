#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/Body.h"

// A drifter pushes its body every frame with random forces; touching the arena's bound lines
// switches it between normal and limit mode and turns on a push away from the side it touched.
// The movers differ only in their base push and in what AsteroidMove adds.
class Drifter : public engine::Behaviour {
public:
    struct Range {
        float lo, hi;
    };
    struct Table {
        Range baseX, baseZ;
    };

    float hiz1 = 0.0f, hiz2 = 0.0f;   // bounds of the random speed factor
    bool limitsiniri = false;         // limit mode: after "hizlimittag", until "tavanlimittag"
    bool sagahareket = false;         // the push toward positive x is on
    bool solahareket = false;         // the push toward negative x is on

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
    void onTriggerEnter(engine::Trigger& other) override;

protected:
    explicit Drifter(const Table& table) : table_(table) {}
    // The body the pushes go to; null skips them. Asked once per step.
    virtual engine::Body* pushedBody() = 0;
    // Runs after the base push in normal mode, with the step's body.
    virtual void extraPush(engine::Body*) {}
    // Sees the tag of every trigger entry after the bound lines have been handled.
    virtual void touched(const std::string&) {}

    // x = U(X), z = U(Z), s = U(hiz1, hiz2); adds (x s t, 0, z s t) times scale to `body`.
    void push(engine::Body* body, Range x, Range z, float scale = 1.0f);

private:
    const Table& table_;
};
