#pragma once

namespace engine {

class Runtime;

// Frame step 4: UI presses reach buttons and sliders, which call their bound operations;
// pointer presses and drags reach the behaviours whose trigger volume is under the pointer.
void routeInput(Runtime& runtime);

}  // namespace engine
