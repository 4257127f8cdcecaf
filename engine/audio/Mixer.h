#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/MusicPlayer.h"

namespace engine {

struct AudioClip;

// A fixed set of voices and the music mixed into mono float buffers. The game thread starts
// voices while the device thread mixes; one mutex guards the voices and is held only for a play
// or one buffer. The music is synthesized here, on the mixing thread, a buffer at a time.
class Mixer {
public:
    static constexpr std::size_t kDefaultVoices = 16;
    static constexpr int kDefaultRate = 44100;

    explicit Mixer(std::size_t voices = kDefaultVoices, int sampleRate = kDefaultRate);

    // Starts a clip once; with every voice busy the oldest voice gives way.
    void play(std::shared_ptr<const AudioClip> clip, float volume);
    // The gain applied after summing. While voices sound it glides there, so a slider does not
    // crackle; with nothing playing it is taken at once.
    void setMasterVolume(float v);
    float masterVolume() const;
    // Overwrites `out` with the next samples: the music at its own volume and the voices at
    // theirs summed, the master gain, then a soft clip that leaves quiet mixes untouched and
    // keeps loud ones within full scale.
    void mix(std::span<float> out);
    std::size_t activeVoices() const;
    std::size_t voiceCount() const { return voices_.size(); }
    int sampleRate() const { return rate_; }
    void stopAll();
    // The soundtrack: tracks, layers and the music volume, from the game thread.
    MusicPlayer& music() { return music_; }

    // Below this level a mix passes unchanged.
    static constexpr float kClipKnee = 0.8f;
    static float softClip(float x);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip samples
        double step = 1.0;      // clip samples per output sample
        float volume = 1.0f;
        std::uint64_t serial = 0;  // start order, to find the oldest
    };

    MusicPlayer music_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int rate_;
    std::uint64_t nextSerial_ = 1;
    float gain_ = 1.0f;
    float targetGain_ = 1.0f;
};

}  // namespace engine
