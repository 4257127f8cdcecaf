#include "Assets/Scripts/Arms/ates3dobje.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

REGISTER_BEHAVIOUR(ates3dobje);

void ates3dobje::onCreate() {
    fizik = gameObject().getComponent<engine::Body>();
    transform().setEulerAngles({45.0f, 0.0f, 0.0f});
}

void ates3dobje::onUpdate() {
    if (fizik) fizik->velocity = {0.0f, 20.0f, 20.0f};
    // Asked every frame; the earliest request, from the first frame, is the one that counts.
    destroy(gameObject(), 3.0f);
}
