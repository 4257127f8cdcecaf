#pragma once
#include <memory>

namespace engine {

class Runtime;

// Frame step 4: UI presses reach buttons and sliders, which call their bound operations;
// pointer presses and drags reach the behaviours whose trigger volume is under the pointer
// (the nearest volume with a pointer receiver, Trigger::pointerReceiver).
// It remembers what each finger pressed until that finger lifts. Keys and the pad come first
// (KeyRouter).
class InputRouter {
public:
    InputRouter();
    ~InputRouter();
    void route(Runtime& runtime);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
