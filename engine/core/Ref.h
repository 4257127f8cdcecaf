#pragma once
// Generational handles: a Ref never dangles, it reads as empty once its target is destroyed.
#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

// Slot in the object table plus a serial that is never handed out twice, so a handle to a
// destroyed object can never resolve to a later object that reuses its slot.
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t serial = 0;  // 0: empty
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

namespace detail {
GameObject* resolve(ObjectHandle h);
Component* componentAt(GameObject* o, std::uint16_t index);
ObjectHandle handleOf(const GameObject& o);
std::uint16_t indexOf(const Component& c);
GameObject& ownerOf(const Component& c);
}  // namespace detail

// Untyped part of every reference; what content loading and copying work on.
class RefBase {
public:
    static constexpr std::uint16_t kObject = 0xFFFF;

    GameObject* object() const { return detail::resolve(handle_); }
    Component* component() const {
        return component_ == kObject ? nullptr : detail::componentAt(object(), component_);
    }
    bool empty() const { return object() == nullptr; }
    void reset() { handle_ = {}; component_ = kObject; }
    ObjectHandle handle() const { return handle_; }
    std::uint16_t componentIndex() const { return component_; }
    void assign(ObjectHandle h, std::uint16_t index) { handle_ = h; component_ = index; }
    friend bool operator==(const RefBase& a, const RefBase& b) {
        return a.handle_ == b.handle_ && a.component_ == b.component_;
    }

protected:
    ObjectHandle handle_{};
    std::uint16_t component_ = kObject;
};

// Reference to an object or to one component of an object.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { set(target); }
    Ref(T& target) { set(&target); }

    T* get() const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return object();
        } else {
            return static_cast<T*>(component());
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void set(T* target) {
        if (!target) { reset(); return; }
        if constexpr (std::is_same_v<T, GameObject>) {
            assign(detail::handleOf(*target), kObject);
        } else {
            assign(detail::handleOf(detail::ownerOf(*target)), detail::indexOf(*target));
        }
    }
    Ref& operator=(T* target) { set(target); return *this; }
    Ref& operator=(std::nullptr_t) { reset(); return *this; }

    // Whether a component may be the target of this reference (content checks it on load).
    static bool accepts(Component* c) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return false;
        } else {
            return dynamic_cast<T*>(c) != nullptr;
        }
    }
};

// An authored object that is copied, never played itself: a pool template or any live object.
class Template : public Ref<GameObject> {
public:
    using Ref<GameObject>::Ref;
    using Ref<GameObject>::operator=;
};

}  // namespace engine
