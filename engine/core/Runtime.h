#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace engine {

class Input;
class ProgressStore;
class AudioSystem;
class Settings;

// Everything one run of the game shares across scenes: clocks, randomness, log, input, the
// progress store, sound and the scene manager. Behaviours reach it through their component.
// Core knows input, the store and sound by name only: the application makes them and hands
// them over (setInput, setStore, setAudio) before the first scene.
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

    // Each takes the new system and lets the one before go. S is the system's own class, complete
    // where the call is made, which is all the hand-over to a Service needs.
    template <class S>
    void setInput(std::unique_ptr<S> input) { adopt<Input>(input, input_, inputOwner_); }
    template <class S>
    void setStore(std::unique_ptr<S> store) { adopt<ProgressStore>(store, store_, storeOwner_); }
    template <class S>
    void setAudio(std::unique_ptr<S> audio) { adopt<AudioSystem>(audio, audio_, audioOwner_); }

    // Size of the screen in pixels, for camera conversions and the UI.
    glm::vec2 screenSize{720.0f, 1280.0f};

    // Gives each new scene the systems of the rooms above core (its physics world); the
    // application sets it.
    std::function<void(Scene&)> equipScene;

    // Platform actions; the window backend replaces them.
    std::function<void(const std::string& url)> openUrl;
    std::function<void()> quit;
    bool quitRequested = false;
    // False where the program cannot close itself (a page in a browser): no Exit is offered.
    bool canQuit = true;
    // How the run stands, for the summary line of headless runs ("running", "won", "lost").
    std::string result = "running";

private:
    template <class T, class S>
    static void adopt(std::unique_ptr<S>& given, T*& view, std::unique_ptr<Service>& owner) {
        view = given.get();
        owner = std::move(given);
    }

    // The systems are let go after the scenes (declared first), so no scene outlives them.
    std::unique_ptr<Service> inputOwner_, storeOwner_, audioOwner_;
    Input* input_ = nullptr;
    ProgressStore* store_ = nullptr;
    AudioSystem* audio_ = nullptr;
    std::unique_ptr<Settings> settings_;
    SceneManager scenes_;
};

}  // namespace engine
