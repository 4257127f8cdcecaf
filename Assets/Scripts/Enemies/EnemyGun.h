#pragma once
#include "engine/core/Behaviour.h"

// A gun on a countdown: when it runs out, one shot is spawned where the gun is, with the
// identity rotation (the shot's template decides where it goes), and the countdown is set again.
class EnemyGun : public engine::Behaviour {
public:
    engine::Template mermiobjesi;   // the shot
    float atessayac = 0.0f;         // countdown to the next shot

    void reflect(engine::Fields& f) override;
    void onUpdate() override;

protected:
    virtual float nextCountdown() = 0;
};
