#pragma once
#include "engine/core/ClipRef.h"
#include "engine/core/Component.h"

namespace engine {

// A sound source on an object: plays its clip, or any clip, once through the runtime's audio.
// A hidden, destroyed or template object stays silent.
class AudioSource : public Component {
public:
    ENGINE_COMPONENT(AudioSource)

    ClipRef clip;
    float volume = 1.0f;        // 0..1, before the master volume
    bool playOnCreate = false;  // plays once when the object is first shown in play

    // Plays `clip` once at `volume`.
    void play();
    // Plays another clip once at `volume` x `scale`; `clip` stays as authored.
    void playOneShot(const ClipRef& other, float scale = 1.0f);
    // Whether a play now would sound: the object is live, shown and not destroyed.
    bool audible() const;

    void reflect(Fields& f) override;
    void onActivation(bool shown) override;

private:
    bool created_ = false;
};

}  // namespace engine
