#pragma once
#include "engine/core/Behaviour.h"

// A panel that removes itself 7.31 s after it is created.
class panelyoketme : public engine::Behaviour {
public:
    ENGINE_COMPONENT(panelyoketme)
    void onCreate() override;

private:
    engine::Sequence yoketme();
};
