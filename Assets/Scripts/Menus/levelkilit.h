#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// Level select by the counter "seviyeac": level button N (2 to 60) opens once the counter is
// above N. Buttons are authored closed and only ever opened here.
class levelkilit : public engine::Behaviour {
public:
    ENGINE_COMPONENT(levelkilit)
    static constexpr int kLevels = 60;

    std::array<engine::Ref<engine::Button>, kLevels> seviye;  // seviye1 ... seviye60

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;
};
