#pragma once
#include "engine/core/Behaviour.h"

// The sixty finishing operations seviye1bitir ... seviye60bitir: level N stores N+1 under the
// counter "seviyeac", replacing it, so a lower level finished later lowers the counter.
class seviyebitirme : public engine::Behaviour {
public:
    ENGINE_COMPONENT(seviyebitirme)
    static constexpr int kLevels = 60;

    void reflect(engine::Fields& f) override;
    // What seviyeNbitir does, for N from 1 to 60.
    void bitir(int level);
};
