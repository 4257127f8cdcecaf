#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

// Text floating in the world (a boss's hit points): drawn centred on the screen point of its
// object's world position plus `offset`, at a fixed size on screen.
class Text3D : public Component {
public:
    ENGINE_COMPONENT(Text3D)

    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 36.0f;  // pixels at the 720 x 1280 reference screen, scaled like the UI
    bool bold = true;
    glm::vec3 offset{0.0f};

    void setText(std::string t) { text = std::move(t); }
    // The world point the text is centred on.
    glm::vec3 anchorPoint() const;

    void reflect(Fields& f) override;
};

}  // namespace engine
