#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The credits roll: the author, the studio, the closing caption and the way out appear one after
// another (1.5 s, 3.5 s, 6 s and 9 s after the scene starts); all four are authored hidden.
// Escape (a phone's Back, a pad's B) leaves for the menu at once, and so does a tap once the roll has run
// for a moment, so that the tap that opened the credits does not close them.
class credits : public engine::Behaviour {
public:
    ENGINE_COMPONENT(credits)

    static constexpr float kTapAfter = 2.0f;

    engine::Ref<engine::GameObject> tarkun, velmora, altyz, nextbtn;

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

private:
    engine::Sequence tarkunzel();
    float elapsed_ = 0.0f;
};
