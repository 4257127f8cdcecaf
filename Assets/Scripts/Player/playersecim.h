#pragma once
#include "engine/core/Behaviour.h"

// The spawn point of a level: places the fighter chosen in the hangar four seconds after the
// scene starts. Its operations choose the fighter for the next level.
class playersecim : public engine::Behaviour {
public:
    ENGINE_COMPONENT(playersecim)

    engine::Template player1, player2, player3, player4, player5, player6, player7, player8, player9;
    engine::Template efekt;

    void reflect(engine::Fields& f) override;
    void onCreate() override;

    // playerNsecim: stores N under "hangioyuncu".
    template <int N>
    void secim() { choose(N); }

private:
    void choose(int fighter);
    const engine::Template& chosen(int fighter) const;
    engine::Sequence sahneyeplayerekle();
};
