#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicTrack.h"
#include "engine/core/ClipRef.h"
#include "engine/core/Service.h"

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
    // Starts the clip once at a volume in [0, 1]; the backend must not keep the reference.
    virtual void play(const AudioClip& clip, float volume) = 0;
    // The system plays through this one: a backend that keeps sounding after the call holds
    // the clip alive, so replacing a clip mid-play is safe.
    virtual void playShared(std::shared_ptr<const AudioClip> clip, float volume) { play(*clip, volume); }
    virtual void setMasterVolume(float v) = 0;
    // The soundtrack: a track to crossfade to (null: the music fades out), its layers and the
    // volume of the music alone. A backend that plays nothing ignores them.
    virtual void playMusic(std::unique_ptr<MusicTrack>) {}
    virtual void setMusicLayers(int) {}
    virtual void setMusicVolume(float) {}
};

// The clips of the game, the master volume, the music asked for and the backend. Clips are made
// at start-up; the music is written out when a track is asked for and played by the backend.
class AudioSystem : public Service {
public:
    AudioSystem();
    ~AudioSystem();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    bool hasBackend() const { return backend_ != nullptr; }
    // Adds a clip, or replaces the clip of the same name.
    void addClip(AudioClip clip);
    // Adds a clip shared with other systems (clips never change once made).
    void addClip(std::shared_ptr<const AudioClip> clip);
    // Gives the samples of a clip still in the making, waiting for them if need be; callable
    // from any thread, the same clip every time, kept alive while the maker lives.
    using ClipMaker = std::function<std::shared_ptr<const AudioClip>()>;
    // Adds a clip by name now whose samples come later: the first play, or clip(), waits for them.
    void addClip(const std::string& name, ClipMaker samples);
    // Waits for the samples of a clip still in the making.
    const AudioClip* clip(const std::string& name) const;
    // Names alone: these never wait for samples.
    bool hasClip(const std::string& name) const { return clips_.count(name) != 0; }
    std::vector<std::string> clipNames() const;

    // Plays a clip once at a volume in [0, 1], scaled by the master volume in the backend.
    // An unknown or empty clip plays nothing and is not counted.
    void play(const ClipRef& clip, float volume = 1.0f);
    float masterVolume() const { return master_; }
    // Clamped to [0, 1]; reaches the backend at once.
    void setMasterVolume(float v);

    // Crossfades to the named track of the soundtrack (musicTrackNames()); asking for the one
    // that plays lets it play on. An unknown name or "" fades the music out. A new track starts
    // with one layer.
    void playMusic(const std::string& track, std::uint32_t seed = 1);
    // How many layers of the track sound, from 1 up to all it has; they come and go gently.
    void setMusicLayers(int layers);
    // The volume of the music alone, clamped to [0, 1]; the master volume scales it too.
    void setMusicVolume(float v);
    float musicVolume() const { return musicVolume_; }
    // The track asked for last ("" for none), its seed and its layers.
    const std::string& music() const { return music_; }
    std::uint32_t musicSeed() const { return musicSeed_; }
    int musicLayers() const { return musicLayers_; }

    // What has been played, for tests and headless runs.
    long long playCount() const { return plays_; }
    long long playCount(const std::string& clip) const;
    const std::string& lastPlayed() const { return last_; }
    // The clamped volume of the last play, before the master volume.
    float lastVolume() const { return lastVolume_; }

private:
    void startMusic();

    // Declared before the backend, so the backend goes first and no voice outlives its clip.
    struct Entry {
        std::shared_ptr<const AudioClip> made;
        ClipMaker maker;  // until `made` is taken from it
        std::shared_ptr<const AudioClip> get() const { return made ? made : maker ? maker() : nullptr; }
    };
    std::unordered_map<std::string, Entry> clips_;
    std::unordered_map<std::string, long long> playsByClip_;
    std::unique_ptr<AudioBackend> backend_;
    float master_ = 1.0f;
    std::string music_;
    std::shared_ptr<const MusicScore> score_;
    std::uint32_t musicSeed_ = 0;
    int musicLayers_ = 1;
    float musicVolume_ = 1.0f;
    long long plays_ = 0;
    std::string last_;
    float lastVolume_ = 0.0f;
};

}  // namespace engine
