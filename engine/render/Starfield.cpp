/*
 * Passes the four starfield settings to a Fields object by name.
 */
#include "engine/render/Starfield.h"

namespace engine {

void Starfield::reflect(Fields& f) {
    f("count", count);
    f("speed", speed);
    f("color", color);
    f("nebula", nebula);
}

}  // namespace engine
