/*
 * Maps the authored `align` text to the enum and reports content the label cannot be drawn from;
 * matching is exact, case included.
 */
#include "engine/ui/Label.h"

namespace engine {

Label::Align Label::alignment() const {
    if (align == "left") return Align::Left;
    if (align == "right") return Align::Right;
    return Align::Center;
}

void Label::reflect(Fields& f) {
    Widget::reflect(f);
    f("text", text);
    f("fontSize", fontSize);
    f("color", color);
    f("align", align);
    f("bold", bold);
    f("wrap", wrap);
}

std::optional<std::string> Label::contentError() const {
    if (align != "left" && align != "center" && align != "right")
        return "align must be \"left\", \"center\" or \"right\", not \"" + align + "\"";
    // The negated test also refuses a NaN size, which `fontSize <= 0.0f` would let through.
    if (!(fontSize > 0.0f)) return "fontSize must be above 0";
    return std::nullopt;
}

}  // namespace engine
