/*
 * Ties a slider to the music volume through one StoredVolume, which holds the key, the default and
 * the audio system's setter and getter; creation loads through it and each slider change saves
 * through it.
 */
#include "Assets/Scripts/Menus/muzikayar.h"

#include "Assets/Scripts/Shared/StoredVolume.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"

REGISTER_BEHAVIOUR(muzikayar);

namespace {
constexpr StoredVolume kMusic{muzikayar::kKey, muzikayar::kDefault, &engine::AudioSystem::setMusicVolume,
                              &engine::AudioSystem::musicVolume};
}  // namespace

void muzikayar::reflect(engine::Fields& f) {
    f("sliderelement", sliderelement);
    f.op("muzikayarsistemi", &muzikayar::muzikayarsistemi);
}

void muzikayar::onCreate() { kMusic.load(runtime(), sliderelement); }

void muzikayar::muzikayarsistemi(float value) {
    // Set first: save is handed no value, only the runtime.
    runtime().audio().setMusicVolume(value);
    kMusic.save(runtime());
}
