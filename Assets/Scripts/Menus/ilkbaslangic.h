#pragma once
#include "engine/core/Behaviour.h"

// The opening scene's first-launch switch: the first launch stays in the opening scene; every
// later one goes straight to "Menu". The marker lives under "baslangıc" (dotless ı).
class ilkbaslangic : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ilkbaslangic)
    static constexpr const char* kMarker = "baslang\u0131c";

    void onCreate() override;
    void onUpdate() override;

private:
    int basdeg = 1;
};
