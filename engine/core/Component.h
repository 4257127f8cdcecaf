#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Runtime;

// Anything attached to an object: behaviours, bodies, trigger volumes, renderers, widgets.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const char* typeName() const = 0;
    // A new component of the same class with default values (copying fills in the fields).
    virtual std::unique_ptr<Component> makeEmpty() const = 0;
    // Declares the authored fields (and, for behaviours, the button operations) once.
    virtual void reflect(Fields&) {}
    // Checks authored values once the whole scene is built (button bindings, say); a text
    // describes the fault.
    virtual std::optional<std::string> contentError() const { return std::nullopt; }

    GameObject& gameObject() const { return *owner_; }
    // Inline (defined with GameObject and Scene, which the end of this header brings in): the
    // loops over a crowd ask them of every component.
    inline Transform& transform() const;
    inline Scene& scene() const;
    inline Runtime& runtime() const;

    // Engine-side lifecycle, for the systems that keep lists of their components.
    // onLive: the component joined the running scene (never called for pool templates).
    virtual void onLive() {}
    // onActivation: the object became shown (true) or hidden (false) in the hierarchy.
    virtual void onActivation(bool) {}
    // onDead: the object is being destroyed in play. Unloading a scene frees everything at once
    // without it, so a system must not rely on it to tidy a world that goes with the scene.
    virtual void onDead() {}
    // Whether the component sits on an object yet (content may set fields before that).
    bool attached() const { return owner_ != nullptr; }

private:
    friend class GameObject;
    friend class Scene;
    friend std::uint16_t detail::indexOf(const Component&);
    friend GameObject& detail::ownerOf(const Component&);
    GameObject* owner_ = nullptr;
    std::uint16_t index_ = 0;
};

}  // namespace engine

// Names a component class for the registry, for reference fields and for error messages.
#define ENGINE_COMPONENT(T)                                 \
    static constexpr const char* kType = #T;                \
    const char* typeName() const override { return kType; } \
    std::unique_ptr<::engine::Component> makeEmpty() const override { return std::make_unique<T>(); }

// Every user of a component may call the inline accessors above, so their definitions come with
// this header. Both headers build on a complete Component; included from either of them, the
// other one still finds it defined.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
