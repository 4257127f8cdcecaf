#pragma once
#include "Assets/Scripts/Enemies/Drifter.h"

// The drifter of the second formation plan, whose base push leans to the other side.
class planBscript : public Drifter {
public:
    ENGINE_COMPONENT(planBscript)
    planBscript();

protected:
    engine::Body* pushedBody() override;
};
