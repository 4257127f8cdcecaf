#pragma once
#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class Body;

// A trigger volume, sphere or box, centred at an offset from its object. Overlaps are reported
// only for pairs of which at least one side has a body (on the object or on a parent); volumes
// of one object, or carried by one body, never pair.
class Trigger : public Component {
public:
    ENGINE_COMPONENT(Trigger)

    enum class Shape { Sphere, Box };
    Shape shape = Shape::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    glm::vec3 size{1.0f};  // full extents of a box, before the object's scale

    // Switching a volume off drops its overlaps silently: no exit is reported.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // A volume without contacts pairs with no other volume; only ray casts meet it (a grip wider
    // than the hull, for the finger).
    bool contacts() const { return contacts_; }
    void setContacts(bool on);

    // The body that carries this volume, if any.
    Body* body() const;
    // The object that takes the pointer input this volume catches: its own object when a
    // behaviour there takes pointer input, else the object of the body carrying it when one does
    // there; null when neither.
    GameObject* pointerReceiver() const;
    // World-space centre, and the radius or half extents after scale.
    glm::vec3 worldCenter() const;
    float worldRadius() const { return radiusAt(transform().lossyScale()); }
    glm::vec3 worldHalfExtents() const { return halfExtentsAt(transform().lossyScale()); }
    // The same under a given world scale (the physics step knows a root object's without asking).
    float radiusAt(glm::vec3 scale) const {
        const glm::vec3 s = glm::abs(scale);
        return radius * std::max(s.x, std::max(s.y, s.z));
    }
    glm::vec3 halfExtentsAt(glm::vec3 scale) const { return 0.5f * size * glm::abs(scale); }
    // Whether it takes part in physics now: live, shown and switched on. Inline: the physics
    // step asks it of every volume.
    bool participating() const {
        return enabled_ && gameObject().activeInHierarchy() && !gameObject().destroyed();
    }

    void reflect(Fields& f) override;
    std::optional<std::string> contentError() const override;
    void onLive() override;
    void onActivation(bool shown) override;
    void onDead() override;

private:
    friend class PhysicsWorld;
    std::uint32_t slot_ = 0xFFFFFFFFu;  // place in the world's records, written by the world alone
    bool enabled_ = true;
    bool contacts_ = true;
};

}  // namespace engine
