#include "engine/core/Registry.h"

namespace engine {

void registerRenderComponents() {}

}  // namespace engine
