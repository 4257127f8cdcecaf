#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class Input;
class ProgressStore;
class AudioSystem;
class Settings;

// Everything one run of the game shares across scenes: clocks, randomness, log, input, the
// progress store, sound and the scene manager. Behaviours reach it through their component.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Time time;
    Random random;
    Log log;

    Input& input() { return *input_; }
    ProgressStore& store() { return *store_; }
    AudioSystem& audio() { return *audio_; }
    SceneManager& scenes() { return scenes_; }
    Settings& settings() { return *settings_; }
    Scene& scene() { return scenes_.current(); }

    void setStore(std::unique_ptr<ProgressStore> store);
    void setAudio(std::unique_ptr<AudioSystem> audio);

    // Size of the screen in pixels, for camera conversions and the UI.
    glm::vec2 screenSize{720.0f, 1280.0f};

    // Platform actions; the window backend replaces them.
    std::function<void(const std::string& url)> openUrl;
    std::function<void()> quit;
    bool quitRequested = false;
    // How the run stands, for the summary line of headless runs ("running", "won", "lost").
    std::string result = "running";

private:
    std::unique_ptr<Input> input_;
    std::unique_ptr<ProgressStore> store_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Settings> settings_;
    SceneManager scenes_;
};

}  // namespace engine
