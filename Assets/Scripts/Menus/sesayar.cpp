/*
 * Ties a slider to the master volume through one StoredVolume, so that loading at creation and
 * saving after a change share the same key, default and accessors.
 */
#include "Assets/Scripts/Menus/sesayar.h"

#include "Assets/Scripts/Shared/StoredVolume.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"

REGISTER_BEHAVIOUR(sesayar);

namespace {
constexpr StoredVolume kMaster{"sesseviye", 0.5f, &engine::AudioSystem::setMasterVolume, &engine::AudioSystem::masterVolume};
}  // namespace

void sesayar::reflect(engine::Fields& f) {
    f("sliderelement", sliderelement);
    f.op("sesayarsistemi", &sesayar::sesayarsistemi);
}

void sesayar::onCreate() { sesyukle(); }

void sesayar::sesyukle() { kMaster.load(runtime(), sliderelement); }

void sesayar::sesayarsistemi(float value) {
    // The audio system must hold the new volume before saveAudio runs, since that passes on no
    // value.
    runtime().audio().setMasterVolume(value);
    saveAudio();
}

void sesayar::saveAudio() { kMaster.save(runtime()); }
