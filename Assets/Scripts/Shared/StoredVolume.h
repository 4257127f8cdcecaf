#pragma once
#include "engine/core/Ref.h"

namespace engine {
class AudioSystem;
class Runtime;
class Slider;
}  // namespace engine

// A volume the player sets on a slider and the store keeps between runs: the master volume and
// the music's follow the same scheme, each under its own key.
struct StoredVolume {
    const char* key;
    float fallback;  // stored first when the key is absent
    void (engine::AudioSystem::*apply)(float);
    float (engine::AudioSystem::*inForce)() const;

    // Puts the stored volume in force and on the slider. Only an absent entry gets the
    // default: a stored 0.0 is a chosen silence.
    void load(engine::Runtime& rt, engine::Ref<engine::Slider>& slider) const;
    // Stores the volume in force, which an edited store may have clamped.
    void save(engine::Runtime& rt) const;
};
