#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
}

// The result line of an end panel while it is shown: the level's score and the best it has been
// won with; where the panel names a reward label, the points the run earned (one per ten).
class skortablo : public engine::Behaviour {
public:
    ENGINE_COMPONENT(skortablo)

    engine::Ref<engine::Label> sonuc, odul;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
};
