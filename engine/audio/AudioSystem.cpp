#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (backend_) backend_->setMasterVolume(master_);
}

void AudioSystem::addClip(AudioClip clip) {
    std::string name = clip.name;
    clips_[name] = std::move(clip);
}

const AudioClip* AudioSystem::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> AudioSystem::clipNames() const {
    std::vector<std::string> out;
    for (auto& [n, c] : clips_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

void AudioSystem::play(const ClipRef& ref, float volume) {
    const AudioClip* c = clip(ref.name);
    if (!c) return;
    ++plays_;
    last_ = ref.name;
    if (backend_) backend_->play(*c, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSystem::setMasterVolume(float v) {
    master_ = std::clamp(v, 0.0f, 1.0f);
    if (backend_) backend_->setMasterVolume(master_);
}

}  // namespace engine
