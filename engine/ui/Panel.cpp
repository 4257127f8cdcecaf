/*
 * Declares the panel's fields and refuses content whose shape is neither of the two known names,
 * matched exactly.
 */
#include "engine/ui/Panel.h"

namespace engine {

void Panel::reflect(Fields& f) {
    Widget::reflect(f);
    f("color", color);
    f("rounded", rounded);
    f("blocksInput", blocksInput);
    f("shape", shape);
}

std::optional<std::string> Panel::contentError() const {
    if (shape != "box" && shape != "star") return "shape must be \"box\" or \"star\", not \"" + shape + "\"";
    return std::nullopt;
}

}  // namespace engine
