#include "Assets/Scripts/Shared/StoredVolume.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Slider.h"

void StoredVolume::load(engine::Runtime& rt, engine::Ref<engine::Slider>& slider) const {
    engine::ProgressStore& store = rt.store();
    if (!store.hasKey(key)) store.setFloat(key, fallback);
    engine::AudioSystem& audio = rt.audio();
    (audio.*apply)(store.getFloat(key));
    // The volume in force: an edited store may hold a value outside 0..1 or not a number.
    if (slider) slider->setValue((audio.*inForce)());
}

void StoredVolume::save(engine::Runtime& rt) const { rt.store().setFloat(key, (rt.audio().*inForce)()); }
