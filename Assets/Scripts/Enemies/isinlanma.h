#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// In "gecis": goes back to the level the fighter left through a black hole, 4 s after the
// scene began.
class isinlanma : public engine::Behaviour {
public:
    ENGINE_COMPONENT(isinlanma)

    std::string sahne;   // the scene to return to

    void onUpdate() override;

private:
    engine::Sequence back();
};
