#include "Assets/Scripts/Menus/sesayar.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Slider.h"

REGISTER_BEHAVIOUR(sesayar);

namespace {
constexpr const char* kKey = "sesseviye";
constexpr float kDefaultVolume = 0.5f;
}  // namespace

void sesayar::reflect(engine::Fields& f) {
    f("sliderelement", sliderelement);
    f.op("sesayarsistemi", &sesayar::sesayarsistemi);
}

void sesayar::onCreate() { sesyukle(); }

void sesayar::sesyukle() {
    engine::ProgressStore& store = runtime().store();
    // Only an absent entry gets the default: a stored 0.0 is a chosen silence.
    if (!store.hasKey(kKey)) store.setFloat(kKey, kDefaultVolume);
    const float v = store.getFloat(kKey);
    runtime().audio().setMasterVolume(v);
    // The volume in force: an edited store may hold a value outside 0..1 or not a number.
    if (sliderelement) sliderelement->setValue(runtime().audio().masterVolume());
}

void sesayar::sesayarsistemi(float value) {
    runtime().audio().setMasterVolume(value);
    saveAudio();
}

void sesayar::saveAudio() { runtime().store().setFloat(kKey, runtime().audio().masterVolume()); }
