#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// A button held back for 4 s after creation; its operation loads a scene by its build number.
class playgecikme : public engine::Behaviour {
public:
    ENGINE_COMPONENT(playgecikme)

    engine::Ref<engine::GameObject> butonobjesi;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void devambutonu(int sahneadi);

private:
    engine::Sequence gecikme();
};
