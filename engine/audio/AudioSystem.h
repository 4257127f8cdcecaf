#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/ClipRef.h"

namespace engine {

// A sound clip: mono float samples at the mixer's rate.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    float length() const { return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

// Where mixed sound goes: a device, or nowhere for headless runs.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const AudioClip& clip, float volume) = 0;
    virtual void setMasterVolume(float v) = 0;
};

// The clips of the game, the master volume and the backend. Clips are made at start-up.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    void addClip(AudioClip clip);
    const AudioClip* clip(const std::string& name) const;
    bool hasClip(const std::string& name) const { return clip(name) != nullptr; }
    std::vector<std::string> clipNames() const;

    // Plays a clip once at a volume in [0, 1], scaled by the master volume in the backend.
    void play(const ClipRef& clip, float volume = 1.0f);
    float masterVolume() const { return master_; }
    void setMasterVolume(float v);

    // What has been played, for tests and headless runs.
    long long playCount() const { return plays_; }
    const std::string& lastPlayed() const { return last_; }

private:
    std::unordered_map<std::string, AudioClip> clips_;
    std::unique_ptr<AudioBackend> backend_;
    float master_ = 1.0f;
    long long plays_ = 0;
    std::string last_;
};

}  // namespace engine
