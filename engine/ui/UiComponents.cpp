#include "engine/core/Registry.h"

namespace engine {

void registerUiComponents() {}

}  // namespace engine
