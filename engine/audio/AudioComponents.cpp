/*
 * Registers AudioSource as a component when registerAudioComponents is called.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

namespace engine {

void registerAudioComponents() { AutoRegister<AudioSource>{false}; }

}  // namespace engine
