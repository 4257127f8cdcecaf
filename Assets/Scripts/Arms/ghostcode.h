#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"

// Makes its object blink out now and then, each blink a second long.
class ghostcode : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ghostcode)

    float sayac = 0.5f;

    void onCreate() override;
    void onUpdate() override;

private:
    void showVisual(bool shown);
    engine::Sequence blink();

    engine::Ref<engine::MeshRenderer> visual_;
    float shownAlpha_ = 1.0f;
};
