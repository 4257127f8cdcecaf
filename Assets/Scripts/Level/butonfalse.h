#pragma once
#include "engine/core/Behaviour.h"

// The double-reward button: retires itself with its closing effect once the reward is taken.
class butonfalse : public engine::Behaviour {
public:
    ENGINE_COMPONENT(butonfalse)

    engine::Ref<engine::GameObject> isin1;
    engine::Ref<engine::GameObject> isin2;
    engine::Ref<engine::GameObject> isinson;
    engine::Ref<engine::GameObject> x2texobje;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

private:
    engine::Sequence closing();
};
