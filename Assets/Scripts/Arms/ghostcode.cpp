#include "Assets/Scripts/Arms/ghostcode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

REGISTER_BEHAVIOUR(ghostcode);

void ghostcode::onCreate() {
    visual_ = gameObject().getComponent<engine::MeshRenderer>();
    if (visual_) shownAlpha_ = visual_->color.a;
}

void ghostcode::onUpdate() {
    sayac -= runtime().time.deltaTime;
    if (!(sayac < 0.0f)) return;
    start(blink());
    sayac = runtime().random.range(0.5f, 2.0f);
}

// The renderer has no switch of its own, so a blink fades it out completely and back.
void ghostcode::showVisual(bool shown) {
    if (visual_) visual_->color.a = shown ? shownAlpha_ : 0.0f;
}

engine::Sequence ghostcode::blink() {
    co_await wait(0.5f);
    showVisual(false);
    co_await wait(1.0f);
    showVisual(true);
}
