/*
 * Crossfades music tracks between two threads. Requests wait in a mailbox under mutex_, and the
 * next render() adopts them, puts the new track in a slot and turns the others towards silence. A
 * slot whose track has faded out or finished is emptied into spent_, and the next play() or
 * setLayers() collects and frees it there. Slots, fades and gain_ belong to the mixing thread and
 * are used without the lock once the mailbox has been read.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// As the master's: a full change of the music volume takes about 12 ms.
constexpr float kGainStep = 1.0f / 512.0f;
constexpr double kHalfPi = 1.5707963267948966;

float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// A time of zero gives a step of 1, a fade done in one sample.
float perSample(double seconds) { return static_cast<float>(1.0 / std::max(1.0, seconds * MusicTrack::kRate)); }
}  // namespace

MusicPlayer::MusicPlayer() : scratch_(kMaxBlock), gains_(kMaxBlock) {}

MusicPlayer::~MusicPlayer() = default;

std::vector<std::unique_ptr<MusicTrack>> MusicPlayer::collect() {
    std::vector<std::unique_ptr<MusicTrack>> out;
    for (auto& t : spent_)
        if (t) out.push_back(std::move(t));
    return out;
}

void MusicPlayer::play(std::unique_ptr<MusicTrack> track) {
    // Outlives the inner block, so the old tracks are destroyed after the mutex is released.
    std::vector<std::unique_ptr<MusicTrack>> spent;
    {
        const std::lock_guard lock(mutex_);
        spent = collect();
        // A track handed over and not yet heard is replaced: nobody heard it start.
        spent.push_back(std::move(incoming_));
        incoming_ = std::move(track);
        // Needed beside incoming_, since a null track is a request too: fade the music out.
        handed_ = true;
    }
}

void MusicPlayer::setLayers(int layers) {
    // Declared before the lock, so it is destroyed after it and frees the tracks with the mutex
    // released.
    std::vector<std::unique_ptr<MusicTrack>> spent;
    const std::lock_guard lock(mutex_);
    spent = collect();
    layers_ = layers;
    // Stays set until a track is current, so a change made during silence reaches the next track
    // before its first sample.
    layersChanged_ = true;
}

void MusicPlayer::setVolume(float v) {
    const std::lock_guard lock(mutex_);
    volume_ = unit(v);
}

float MusicPlayer::volume() const {
    const std::lock_guard lock(mutex_);
    return volume_;
}

void MusicPlayer::retire(Slot& s) {
    // Compared before the track is moved away, or current_ would be left pointing at a track the
    // game thread may free.
    if (s.track.get() == current_) current_ = nullptr;
    for (auto& t : spent_) {
        if (!t) {
            t = std::move(s.track);
            break;
        }
    }
    // With the hand-back full, the track is let go here: rare, and only a few vectors.
    s.track.reset();
    s.fade = 0.0f;
    s.step = 0.0f;
}

// Runs with the mutex held. Tracks already sounding fade from the level they have reached: one
// only 0.4 of the way in is gone after 0.4 of the fade-out time.
void MusicPlayer::adopt() {
    std::unique_ptr<MusicTrack> next = std::move(incoming_);
    handed_ = false;
    const double in = next ? next->score().fadeIn : 1.5;
    const double out = next ? next->score().fadeOutBefore : 1.5;
    for (Slot& s : slots_)
        if (s.track) s.step = -perSample(out);
    current_ = nullptr;
    if (!next) return;
    Slot* free = nullptr;
    for (Slot& s : slots_)
        if (!s.track && !free) free = &s;
    if (!free) {
        // Every slot still fading: the quietest gives way.
        free = &*std::min_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) { return a.fade < b.fade; });
        retire(*free);
    }
    free->track = std::move(next);
    free->fade = 0.0f;
    free->step = perSample(in);
    current_ = free->track.get();
}

void MusicPlayer::render(std::span<float> out) {
    // With no music before this buffer the volume is taken at once, as the master's is.
    const bool silent = sounding() == 0;
    {
        const std::lock_guard lock(mutex_);
        if (handed_) adopt();
        if (layersChanged_ && current_) {
            current_->setLayers(layers_);
            layersChanged_ = false;
        }
        target_ = volume_;
        for (Slot& s : slots_) {
            // A new track also starts at fade 0, so the negative step is what marks one that has
            // gone.
            const bool gone = s.step < 0.0f && s.fade <= 0.0f;
            if (s.track && (gone || s.track->finished())) retire(s);
        }
    }
    if (silent) gain_ = target_;
    if (sounding() == 0) return;
    // The work buffers hold kMaxBlock samples: 2500 samples go as 1024, 1024 and 452. The volume
    // ramp is worked out once a part, so all slots follow the same one.
    for (std::size_t at = 0; at < out.size(); at += kMaxBlock) {
        const std::span<float> part = out.subspan(at, std::min(kMaxBlock, out.size() - at));
        for (std::size_t i = 0; i < part.size(); ++i) {
            gain_ = gain_ < target_ ? std::min(target_, gain_ + kGainStep) : std::max(target_, gain_ - kGainStep);
            gains_[i] = gain_;
        }
        for (Slot& s : slots_)
            if (s.track) renderSlot(s, part);
    }
}

void MusicPlayer::renderSlot(Slot& s, std::span<float> out) {
    const std::span<float> mine(scratch_.data(), out.size());
    // The track adds to what it is given, so the buffer is cleared for each slot.
    std::fill(mine.begin(), mine.end(), 0.0f);
    s.track->render(mine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (s.step != 0.0f) {
            s.fade = std::clamp(s.fade + s.step, 0.0f, 1.0f);
            if (s.fade >= 1.0f && s.step > 0.0f) s.step = 0.0f;
        }
        // Halfway through a crossfade both tracks are at sin(pi/4), about 0.707, so their powers
        // still add up to 1.
        const float curve = s.fade >= 1.0f ? 1.0f : static_cast<float>(std::sin(kHalfPi * s.fade));
        out[i] += mine[i] * curve * gains_[i];
    }
}

std::size_t MusicPlayer::sounding() const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.track != nullptr; }));
}

}  // namespace engine
