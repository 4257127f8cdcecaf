#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/MusicTrack.h"

namespace engine {

// The music of a mixer: the track that plays, those fading out under it, and the music volume.
// The game thread hands tracks over and takes back the spent ones, so the mixing thread never
// makes or frees one; the mutex guards only that hand-over.
class MusicPlayer {
public:
    static constexpr std::size_t kTracks = 4;
    static constexpr std::size_t kMaxBlock = 1024;

    MusicPlayer();
    ~MusicPlayer();

    // Crossfades to `track` over the times its score asks; null fades the music out.
    void play(std::unique_ptr<MusicTrack> track);
    // The layers of the track playing, or of the next one handed over.
    void setLayers(int layers);
    // The gain of the music alone, 0 to 1; it glides there, so a slider does not crackle.
    void setVolume(float v);
    float volume() const;
    // Adds the music to `out` at the music volume. The mixing thread only.
    void render(std::span<float> out);
    // Tracks sounding, fading ones included. The mixing thread only.
    std::size_t sounding() const;

private:
    struct Slot {
        std::unique_ptr<MusicTrack> track;
        float fade = 0.0f;  // 0 silent .. 1 full, on an equal-power curve
        float step = 0.0f;  // a sample; below 0 while it goes
    };

    void adopt();
    void retire(Slot& s);
    void renderSlot(Slot& s, std::span<float> out);
    // Takes the spent tracks back on the game thread, to be let go outside the lock.
    std::vector<std::unique_ptr<MusicTrack>> collect();

    mutable std::mutex mutex_;
    // The mailbox, under the mutex.
    std::unique_ptr<MusicTrack> incoming_;
    bool handed_ = false;
    int layers_ = 1;
    bool layersChanged_ = false;
    float volume_ = 1.0f;
    std::array<std::unique_ptr<MusicTrack>, kTracks> spent_;

    // The mixing thread's own.
    std::array<Slot, kTracks> slots_;
    MusicTrack* current_ = nullptr;
    float gain_ = 1.0f;
    float target_ = 1.0f;
    std::vector<float> scratch_;
    std::vector<float> gains_;  // the music volume at each sample of a block
};

}  // namespace engine
