#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The credits roll: the author, the studio, the closing caption and the way out appear one after
// another (1.5 s, 3.5 s, 6 s and 9 s after the scene starts); all four are authored hidden.
class credits : public engine::Behaviour {
public:
    ENGINE_COMPONENT(credits)

    engine::Ref<engine::GameObject> tarkun, velmora, altyz, nextbtn;

    void reflect(engine::Fields& f) override;
    void onCreate() override;

private:
    engine::Sequence tarkunzel();
};
