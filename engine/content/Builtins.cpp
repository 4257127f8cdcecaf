/*
 * Runs the four registration functions on the first call and returns at once on later ones, so
 * none of them runs twice.
 */
#include "engine/content/Builtins.h"

#include "engine/core/Registry.h"

namespace engine {

void registerPhysicsComponents();
void registerUiComponents();
void registerRenderComponents();
void registerAudioComponents();

void registerEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPhysicsComponents();
    registerUiComponents();
    registerRenderComponents();
    registerAudioComponents();
}

}  // namespace engine
