#pragma once
#include "Assets/Scripts/Enemies/Drifter.h"

// The drifter of the first formation plan, whose base push leans to one side.
class planAscript : public Drifter {
public:
    ENGINE_COMPONENT(planAscript)
    planAscript();

protected:
    engine::Body* pushedBody() override;
};
