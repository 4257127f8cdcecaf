#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
}

// The home planet ("dunya"): every hostile contact costs a hit point; a four-step bar and a
// warning show what is left. The level controllers read `can` every frame.
class dunyakod : public engine::Behaviour {
public:
    ENGINE_COMPONENT(dunyakod)

    engine::Ref<engine::GameObject> bar1;
    engine::Ref<engine::GameObject> bar2;
    engine::Ref<engine::GameObject> bar3;
    engine::Ref<engine::GameObject> bar4;
    int can = 3;
    engine::Ref<engine::Label> underattack;
    engine::Ref<engine::GameObject> uyari;
    engine::Ref<engine::GameObject> ikazisiklari;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onTriggerEnter(engine::Trigger& other) override;

private:
    void warn(const engine::Ref<engine::GameObject>& bar);
    engine::Sequence textsilme();
    engine::Sequence ikazsilme();
};
