/*
 * Names the canvas's reference resolution and draw order for reflection.
 */
#include "engine/ui/Canvas.h"

namespace engine {

void Canvas::reflect(Fields& f) {
    f("referenceResolution", referenceResolution);
    f("sortOrder", sortOrder);
}

}  // namespace engine
