#include "engine/core/Registry.h"

namespace engine {

void registerAudioComponents() {}

}  // namespace engine
