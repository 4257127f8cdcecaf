/*
 * Passes the authored layout fields by name to the visitor, leaving out focusRing_.
 */
#include "engine/ui/Widget.h"

namespace engine {

void Widget::reflect(Fields& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("position", position);
    f("size", size);
    f("clipsChildren", clipsChildren);
}

}  // namespace engine
