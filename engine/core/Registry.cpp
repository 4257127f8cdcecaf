/*
 * Component factories sit in one process-wide list that is searched by name from the front.
 * AutoRegister fills it through add(), and create() runs the factory found.
 */
#include "engine/core/Registry.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

Registry& Registry::instance() {
    // Built on first call, so a static AutoRegister in any source file can register whatever the
    // initialisation order.
    static Registry r;
    return r;
}

void Registry::add(std::string name, Factory f, bool isBehaviour) {
    // A known name gets its factory and flag replaced, so names stay unique.
    for (auto& e : entries_) {
        if (e.name == name) {
            e.make = std::move(f);
            e.behaviour = isBehaviour;
            return;
        }
    }
    entries_.push_back({std::move(name), std::move(f), isBehaviour});
}

std::unique_ptr<Component> Registry::create(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return e.make();
    return nullptr;
}

bool Registry::contains(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

bool Registry::isBehaviour(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return e.behaviour;
    return false;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.name);
    return out;
}

}  // namespace engine
