#pragma once
#include "Assets/Scripts/Enemies/EnemyHull.h"

// A ship of the swooping formation; it dies like gemipatlama.
class galagagemipatlama : public EnemyHull {
public:
    ENGINE_COMPONENT(galagagemipatlama)
    galagagemipatlama();
    void reflect(engine::Fields& f) override;
};
