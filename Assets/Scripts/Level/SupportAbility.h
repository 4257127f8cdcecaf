#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

// One support ability as a level controller keeps it in its own fields: the button, the
// recharge clock, the strike object shown while it runs and the countdown label. A view made
// for one call; it holds nothing across frames.
class SupportAbility {
public:
    SupportAbility(engine::Ref<engine::Button>& button, float& clock, engine::Ref<engine::GameObject>& strike,
                   engine::Ref<engine::Label>& countdown)
        : button_(button), clock_(clock), strike_(strike), countdown_(countdown) {}

    // A level starts with every ability charging and no strike under way.
    void prepare();
    // The button was pressed: the strike runs and the button waits `recharge` seconds.
    void call(float recharge);
    // Counts down; once recharged the button is pressable, the label empty, the strike over.
    void tick(float dt);

    // The clock as the countdown label reads it: truncated toward zero, then " sn".
    static std::string countdownText(float clock);

private:
    engine::Ref<engine::Button>& button_;
    float& clock_;
    engine::Ref<engine::GameObject>& strike_;
    engine::Ref<engine::Label>& countdown_;
};
