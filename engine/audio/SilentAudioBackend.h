#pragma once
#include "engine/audio/AudioSystem.h"

namespace engine {

// Takes every sound and plays none: for runs without a device. The system still counts plays.
class SilentAudioBackend final : public AudioBackend {
public:
    void play(const AudioClip&, float) override {}
    void playShared(std::shared_ptr<const AudioClip>, float) override {}
    void setMasterVolume(float) override {}
};

}  // namespace engine
