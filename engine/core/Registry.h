#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Maps class names to factories; content loading and copying make components through it.
class Registry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static Registry& instance();

    void add(std::string name, Factory f, bool isBehaviour);
    std::unique_ptr<Component> create(std::string_view name) const;
    bool contains(std::string_view name) const;
    bool isBehaviour(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        Factory make;
        bool behaviour;
    };
    std::vector<Entry> entries_;
};

template <class T>
struct AutoRegister {
    explicit AutoRegister(bool isBehaviour) {
        Registry::instance().add(T::kType, [] { return std::make_unique<T>(); }, isBehaviour);
    }
};

}  // namespace engine

#define ENGINE_REGISTRY_CAT2(a, b) a##b
#define ENGINE_REGISTRY_CAT(a, b) ENGINE_REGISTRY_CAT2(a, b)
// Put in the source file of a behaviour: makes the class loadable by name.
#define REGISTER_BEHAVIOUR(T) \
    static const ::engine::AutoRegister<T> ENGINE_REGISTRY_CAT(registered_, __LINE__){true}
