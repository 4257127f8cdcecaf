/*
 * Ties a volume to its scene's physics world: it joins when live, leaves when dead, and drops its
 * overlaps when hidden, switched off or denied contacts. Dropping keeps its slot but changes its
 * serial, so old pairs end without exit events. Pointer input goes to its own object or its
 * body's.
 */
#include "engine/physics/Trigger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Trigger::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!on && attached() && !gameObject().isTemplate()) scene().physics().dropOverlaps(*this);
}

void Trigger::setContacts(bool on) {
    if (on == contacts_) return;
    contacts_ = on;
    if (!on && attached() && !gameObject().isTemplate()) scene().physics().dropOverlaps(*this);
}

// Looked up on each call, so a changed parent is followed.
Body* Trigger::body() const { return gameObject().getComponentInParent<Body>(); }

namespace {

bool takesPointerInput(const GameObject& o) {
    return std::any_of(o.components().begin(), o.components().end(), [](const auto& c) {
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        return b && b->takesPointerInput();
    });
}

}  // namespace

// Its own object wins over the body's; null lets pointerRaycast() pass through this volume.
GameObject* Trigger::pointerReceiver() const {
    if (takesPointerInput(gameObject())) return &gameObject();
    Body* b = body();
    return b && takesPointerInput(b->gameObject()) ? &b->gameObject() : nullptr;
}

glm::vec3 Trigger::worldCenter() const { return glm::vec3(transform().localToWorld() * glm::vec4(center, 1.0f)); }

void Trigger::reflect(Fields& f) {
    f("shape", shape);
    f("center", center);
    f("radius", radius);
    f("size", size);
    f("enabled", enabled_);
    f("contacts", contacts_);
}

std::optional<std::string> Trigger::contentError() const {
    if (shape != Shape::Sphere && shape != Shape::Box) return "shape is 0 (sphere) or 1 (box)";
    // Negated so that NaN is rejected too; zero passes.
    if (!(radius >= 0.0f)) return "radius must not be negative";
    if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) return "size must not be negative";
    return std::nullopt;
}

void Trigger::onLive() { scene().physics().add(*this); }
void Trigger::onActivation(bool shown) {
    // Showing again needs no call, as the slot was kept.
    if (!shown) scene().physics().dropOverlaps(*this);
}
void Trigger::onDead() { scene().physics().remove(*this); }

}  // namespace engine
