#include "engine/ui/Panel.h"

namespace engine {

void Panel::reflect(Fields& f) {
    Widget::reflect(f);
    f("color", color);
    f("rounded", rounded);
    f("blocksInput", blocksInput);
}

}  // namespace engine
