#include "engine/core/Runtime.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthesizedClips.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/store/ProgressStore.h"

namespace engine {

Runtime::Runtime()
    : input_(std::make_unique<Input>()), store_(ProgressStore::inMemory()), audio_(std::make_unique<AudioSystem>()),
      settings_(std::make_unique<Settings>()), scenes_(*this) {
    registerEngineComponents();
    addSynthesizedClips(*audio_);
}

Runtime::~Runtime() = default;

void Runtime::setStore(std::unique_ptr<ProgressStore> store) { store_ = std::move(store); }
void Runtime::setAudio(std::unique_ptr<AudioSystem> audio) { audio_ = std::move(audio); }

}  // namespace engine
