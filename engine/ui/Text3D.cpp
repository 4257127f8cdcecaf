/*
 * The offset is added as it stands, so the object's rotation and scale do not affect it.
 */
#include "engine/ui/Text3D.h"

#include "engine/core/Transform.h"

namespace engine {

glm::vec3 Text3D::anchorPoint() const { return transform().position() + offset; }

void Text3D::reflect(Fields& f) {
    f("text", text);
    f("color", color);
    f("fontSize", fontSize);
    f("bold", bold);
    f("offset", offset);
}

}  // namespace engine
