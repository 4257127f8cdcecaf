#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Boss mode's difficulty: shows the extra bosses the stored "bosslevel" asks for and, 5 s
// into the scene, brings the endless boss chain.
class bosslevel : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bosslevel)

    engine::Ref<engine::GameObject> boss1;
    engine::Ref<engine::GameObject> boss2;
    engine::Template sonsuzboss;

    void reflect(engine::Fields& f) override;
    void onCreate() override;

private:
    engine::Sequence bossekle();
};
