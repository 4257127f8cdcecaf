/*
 * Holds the clips, volumes and music of the game and passes them on to a backend when there is
 * one. The state is kept here whether or not a device is open, so calls made earlier still count:
 * setBackend hands the volumes and the current music to a backend that arrives later. Clips are
 * found by name, and a play of an unknown name does nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// NaN would slip through clamp and reach the mixer.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (!backend_) return;
    backend_->setMasterVolume(master_);
    backend_->setMusicVolume(musicVolume_);
    // The first scene asks for its music before the device opens.
    if (!music_.empty()) startMusic();
}

// Needs a backend, which the callers check. Without a score it passes null in place of a track.
void AudioSystem::startMusic() { backend_->playMusic(score_ ? std::make_unique<MusicTrack>(score_, musicLayers_) : nullptr); }

void AudioSystem::playMusic(const std::string& track, std::uint32_t seed) {
    // Asking again for the same track and seed leaves the music running, with its layers as they
    // are.
    if (track == music_ && seed == musicSeed_) return;
    music_ = track;
    musicSeed_ = seed;
    // A new piece starts at one layer, so setMusicLayers has to come after playMusic.
    musicLayers_ = 1;
    score_ = composeMusic(track, seed);
    if (backend_) startMusic();
}

void AudioSystem::setMusicLayers(int layers) {
    // With a score of 3 layers, a request for 5 holds 3 and one for 0 holds 1; without a score it
    // is 1.
    const int held = std::clamp(layers, 1, score_ ? std::max(1, score_->layers) : 1);
    if (held == musicLayers_) return;
    musicLayers_ = held;
    if (backend_) backend_->setMusicLayers(musicLayers_);
}

void AudioSystem::setMusicVolume(float v) {
    musicVolume_ = unit(v);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

void AudioSystem::addClip(AudioClip clip) {
    std::string name = clip.name;
    // A fresh clip object: voices still playing the old one keep it alive until they end.
    clips_[name] = {std::make_shared<const AudioClip>(std::move(clip)), nullptr};
}

void AudioSystem::addClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    // Copied before the move on the next line empties `clip`.
    std::string name = clip->name;
    clips_[name] = {std::move(clip), nullptr};
}

void AudioSystem::addClip(const std::string& name, ClipMaker samples) {
    if (!samples) return;
    // Only the maker is stored; play calls it the first time the clip is wanted and keeps the
    // result.
    clips_[name] = {nullptr, std::move(samples)};
}

const AudioClip* AudioSystem::clip(const std::string& name) const {
    auto it = clips_.find(name);
    // The maker keeps what it gives alive for as long as this entry holds the maker.
    return it == clips_.end() ? nullptr : it->second.get().get();
}

std::vector<std::string> AudioSystem::clipNames() const {
    std::vector<std::string> out;
    for (auto& [n, c] : clips_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

void AudioSystem::play(const ClipRef& ref, float volume) {
    auto it = clips_.find(ref.name);
    if (it == clips_.end()) return;
    Entry& e = it->second;
    if (!e.made) {
        e.made = e.maker();
        e.maker = nullptr;
        if (!e.made) return;
    }
    // Counted with or without a backend, so the play counts also hold in a run without sound.
    ++plays_;
    ++playsByClip_[ref.name];
    last_ = ref.name;
    lastVolume_ = unit(volume);
    if (backend_) backend_->playShared(e.made, lastVolume_);
}

long long AudioSystem::playCount(const std::string& clip) const {
    auto it = playsByClip_.find(clip);
    return it == playsByClip_.end() ? 0 : it->second;
}

void AudioSystem::setMasterVolume(float v) {
    master_ = unit(v);
    if (backend_) backend_->setMasterVolume(master_);
}

}  // namespace engine
