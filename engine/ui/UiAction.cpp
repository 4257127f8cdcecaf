/*
 * Looks an authored name up in a small fixed table by exact, case-sensitive match. UiAction::None
 * is a found result, so callers must tell it from the empty optional of an unknown name.
 */
#include "engine/ui/UiAction.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

std::optional<UiAction> uiActionNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, UiAction> kNames[] = {
        {"", UiAction::None},           {"back", UiAction::Back},       {"pause", UiAction::Pause},
        {"action1", UiAction::Action1}, {"action2", UiAction::Action2}, {"action3", UiAction::Action3},
    };
    auto it = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& e) { return e.first == name; });
    if (it == std::end(kNames)) return std::nullopt;
    return it->second;
}

}  // namespace engine
