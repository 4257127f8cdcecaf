#pragma once

namespace engine {

// What the runtime and a scene own without knowing its room: input, the store, sound and a
// scene's physics derive from Service, and the application, which composes them, hands each
// over. Core never includes the rooms above it; a virtual destructor is all it needs of them.
class Service {
public:
    virtual ~Service() = default;
};

}  // namespace engine
