#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace engine {

// Names of the clips the game makes for itself at start-up.
const std::vector<std::string>& synthesizedClipNames();

// One of those clips, 44.1 kHz mono: the same samples on every run and every machine that
// rounds floats the same way. An unknown name gives an empty clip.
AudioClip synthesizeClip(const std::string& name);

// Adds every synthesized clip to the system. They are made once per process and shared, so
// each new runtime (every test makes several) costs nothing; the first call starts a worker
// that makes them, so start-up does not wait. Their names are there at once; a play or a look
// at the samples before the worker got there makes the clip itself, or waits for it.
void addSynthesizedClips(AudioSystem& audio);

}  // namespace engine
