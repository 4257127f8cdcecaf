/*
 * Plays an object's clips through the runtime's AudioSystem. Both play and the first activation
 * end in playOneShot, which drops empty clips and sources that are not audible.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

bool AudioSource::audible() const {
    const GameObject& o = gameObject();
    return o.activeInHierarchy() && !o.destroyed();
}

void AudioSource::play() { playOneShot(clip, 1.0f); }

void AudioSource::playOneShot(const ClipRef& other, float scale) {
    if (other.empty() || !audible()) return;
    // A volume of 0.5 and a scale of 0.5 ask for 0.25; AudioSystem clamps the product to 0..1.
    runtime().audio().play(other, volume * scale);
}

void AudioSource::reflect(Fields& f) {
    f("clip", clip);
    f("volume", volume);
    f("playOnCreate", playOnCreate);
}

void AudioSource::onActivation(bool shown) {
    // Only the first showing counts as creation; hiding and showing again stays quiet.
    if (!shown || created_) return;
    created_ = true;
    if (playOnCreate) play();
}

}  // namespace engine
