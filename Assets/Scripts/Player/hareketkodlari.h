#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

// Drags its object under the pointer, keeping the screen offset and the depth of the press.
class hareketkodlari : public engine::Behaviour {
public:
    ENGINE_COMPONENT(hareketkodlari)

    glm::vec3 fark{0.0f};

    void onPointerDown() override;
    void onPointerDrag() override;
    bool takesPointerInput() const override { return true; }

private:
    glm::vec2 pointer(bool pressing) const;
};
