#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/audio/SilentAudioBackend.h"

namespace engine {

namespace {
constexpr int kBufferFrames = 512;
}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::open() {
    auto backend = std::make_unique<SdlAudioBackend>();
    if (const char* why = backend->start()) {
        std::fprintf(stderr, "audio: no sound device (%s); playing without sound\n", why);
        return std::make_unique<SilentAudioBackend>();
    }
    return backend;
}

const char* SdlAudioBackend::start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the device wants, so the mixer sees one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) return SDL_GetError();
    scratch_.resize(static_cast<std::size_t>(std::max<int>(got.samples, kBufferFrames)));
    SDL_PauseAudioDevice(device_, 0);
    return nullptr;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a running callback, so the mixer is never used after this.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::callback(void* self, std::uint8_t* stream, int bytes) {
    auto& me = *static_cast<SdlAudioBackend*>(self);
    std::memset(stream, 0, static_cast<std::size_t>(std::max(bytes, 0)));
    std::size_t left = static_cast<std::size_t>(std::max(bytes, 0)) / sizeof(float);
    // Mixed into our own floats and copied out: the device buffer holds bytes, not float objects.
    while (left > 0) {
        const std::size_t n = std::min(left, me.scratch_.size());
        me.mixer_.mix(std::span<float>(me.scratch_.data(), n));
        std::memcpy(stream, me.scratch_.data(), n * sizeof(float));
        stream += n * sizeof(float);
        left -= n;
    }
}

void SdlAudioBackend::play(const AudioClip& clip, float volume) {
    // The caller keeps its clip; the voice needs one that lives as long as it sounds.
    mixer_.play(std::make_shared<const AudioClip>(clip), volume);
}

void SdlAudioBackend::playShared(std::shared_ptr<const AudioClip> clip, float volume) {
    mixer_.play(std::move(clip), volume);
}

void SdlAudioBackend::setMasterVolume(float v) { mixer_.setMasterVolume(v); }

void SdlAudioBackend::playMusic(std::unique_ptr<MusicTrack> track) { mixer_.music().play(std::move(track)); }

void SdlAudioBackend::setMusicLayers(int layers) { mixer_.music().setLayers(layers); }

void SdlAudioBackend::setMusicVolume(float v) { mixer_.music().setVolume(v); }

}  // namespace engine
