#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Animator.h"

// The camera's shake and push-in, driven through its animator's parameters. Others find it on
// the object tagged "ScreenShake".
class shakeScript1 : public engine::Behaviour {
public:
    ENGINE_COMPONENT(shakeScript1)

    engine::Ref<engine::Animator> camAnim;

    void reflect(engine::Fields& f) override;

    void camShake();
    void cambasma();
    void cambcekme();
};
