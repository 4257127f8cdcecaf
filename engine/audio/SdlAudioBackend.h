#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"

namespace engine {

// Plays through the default output device: 44.1 kHz mono float, a 512-frame buffer, mixed by a
// Mixer on SDL's audio thread (in the browser, in the page's audio callback), music included.
class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the default device. Without one, says so in one line on stderr and gives a silent
    // backend, so the game plays on without sound. Never null.
    static std::unique_ptr<AudioBackend> open();

    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void play(const AudioClip& clip, float volume) override;
    void playShared(std::shared_ptr<const AudioClip> clip, float volume) override;
    void setMasterVolume(float v) override;
    void playMusic(std::unique_ptr<MusicTrack> track) override;
    void setMusicLayers(int layers) override;
    void setMusicVolume(float v) override;

private:
    // Returns an error text, or null when the device runs.
    const char* start();
    static void callback(void* self, std::uint8_t* stream, int bytes);

    Mixer mixer_;
    std::vector<float> scratch_;  // touched only by the audio thread once the device runs
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace engine
